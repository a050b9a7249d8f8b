/*
 * Turns a strike count, read once at the start, into a run of planned salvos: Update refills the
 * plan when it empties, and Finished watches both count and plan.
 */
#include "game/ai/goals/GM_AIGoal_ArtilleryGuy_TriggeredAttack.h"

#include "game/ai/actions/GM_Action_ArtilleryGuyAttack.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/enemies/others/GM_ActorArtilleryGuy.h"

void gmAIGoal_ArtilleryGuy_TriggeredAttack::Initialise(const gmAIGoalParameters*) {
  auto* body = dynamic_cast<gmActorArtilleryGuy*>(m_owner->GetActor());
  m_strikesLeft = body != nullptr ? body->GetWeaponStrikes() : gmActorArtilleryGuy::c_defaultWeaponStrikes;
}

bool gmAIGoal_ArtilleryGuy_TriggeredAttack::Finished() {
  // The count drops when a salvo is planned, so with 3 strikes it reads 0 while the third is still
  // in the plan; the plan test waits for it.
  return m_strikesLeft <= 0 && m_owner->GetPlanSize() == 0;
}

void gmAIGoal_ArtilleryGuy_TriggeredAttack::Update(float) {
  if (m_owner->GetPlanSize() > 0) return;
  const int before = m_strikesLeft--;
  if (before >= 0) m_owner->AddToPlan(gmAction_ArtilleryGuyAttack::GetAction(m_owner, 1));
}

void gmAIGoal_ArtilleryGuy_TriggeredAttack::Exit() {
  m_owner->SetCreatureState(c_doneCreatureState);
}
