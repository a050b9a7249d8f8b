#include "game/ai/goals/GM_AIGoal_ArtilleryGuy_TriggeredAttack.h"

#include "game/ai/actions/GM_Action_ArtilleryGuyAttack.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/enemies/others/GM_ActorArtilleryGuy.h"

void gmAIGoal_ArtilleryGuy_TriggeredAttack::Initialise(const gmAIGoalParameters*) {
  m_started = false;
}

void gmAIGoal_ArtilleryGuy_TriggeredAttack::Update(float) {
  if (m_started) return;
  auto* body = dynamic_cast<gmActorArtilleryGuy*>(m_owner->GetActor());
  const int strikes = body != nullptr ? body->GetWeaponStrikes() : gmActorArtilleryGuy::c_defaultWeaponStrikes;
  m_owner->ClearPlan(false);
  if (gmAction_ArtilleryGuyAttack* salvo = gmAction_ArtilleryGuyAttack::GetAction(m_owner, strikes)) m_owner->AddToPlan(salvo);
  m_started = true;
}
