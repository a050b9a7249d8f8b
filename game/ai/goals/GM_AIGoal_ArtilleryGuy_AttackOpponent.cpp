#include "game/ai/goals/GM_AIGoal_ArtilleryGuy_AttackOpponent.h"

#include "game/ai/actions/GM_Action_ArtilleryGuyAttack.h"
#include "game/ai/creature/GM_CreatureAI.h"

void gmAIGoal_ArtilleryGuy_AttackOpponent::Update(float) {
  if (m_owner->GetPlanSize() > 0) return;
  if (gmAction_ArtilleryGuyAttack* salvo = gmAction_ArtilleryGuyAttack::GetAction(m_owner, static_cast<int>(m_salvos))) {
    m_owner->AddToPlan(salvo);
    ++m_planned;
  }
}
