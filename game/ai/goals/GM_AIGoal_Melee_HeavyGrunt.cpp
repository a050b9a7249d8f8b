/*
 * Holds a creature in place by naming its own position as the next one, and puts the fighting into
 * the alternative to movement. That alternative plans a punch and a long wait when the enemy is
 * near.
 */
#include "game/ai/goals/GM_AIGoal_Melee_HeavyGrunt.h"

#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/actions/GM_Action_Punch.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"

namespace gmAIGoal_Melee_HeavyGruntImpl {
constexpr int c_restIdleType = 2;
}  // namespace gmAIGoal_Melee_HeavyGruntImpl

gmAIGoal_Melee_HeavyGrunt::gmAIGoal_Melee_HeavyGrunt(gmCreatureAI* creature) : gmAIMovementGoal(creature) {}

// A punch is left to finish; the goal can be broken off during the rest or with nothing planned.
bool gmAIGoal_Melee_HeavyGrunt::Interruptable() {
  const gmAIAction* front = m_owner->GetCurrentAction();
  return front == nullptr || front->GetType() == AIACTION_WAIT;
}

gmPositionable* gmAIGoal_Melee_HeavyGrunt::MovementTarget() {
  m_lastKnownPlayerPosition.SetKnowledgeModel(m_owner->GetKnowledgeModel());
  return &m_lastKnownPlayerPosition;
}

bool gmAIGoal_Melee_HeavyGrunt::CanExtendCurrentPlan() {
  return m_owner->GetPlanSize() == 0;
}

bool gmAIGoal_Melee_HeavyGrunt::DoAlternativeToMovement() {
  // Compared squared, so the reach is about 22.4 units.
  if (m_owner->GetKnowledgeModel()->m_distanceToEnemySq < c_punchRangeSquared) {
    m_owner->AddToPlan(gmAction_Punch::GetAction(m_owner));
    m_owner->AddToPlan(
        gmAction_Wait::GetAction(m_owner, c_rest, gmAIGoal_Melee_HeavyGruntImpl::c_restIdleType, nullptr, 0));
  }
  // Returned out of range as well, where nothing is planned: the creature stays put instead of
  // moving closer.
  return true;
}

gmAIAction* gmAIGoal_Melee_HeavyGrunt::GetMoveAction(utPathResult* path) {
  return gmAction_MoveToLocation::GetAction(m_owner, path, MovementTarget(), 2);
}

bool gmAIGoal_Melee_HeavyGrunt::FindNextPosition(mlVector3D& position) {
  position = m_owner->GetPosition();
  return true;
}
