/*
 * Adapts the ordinary patrol to a flying drone by overriding where it starts, how its path is
 * searched and which move it plans. The node it heads for is kept in the knowledge model, so the
 * patrol can pick up there again.
 */
#include "game/ai/goals/GM_AIGoal_SentryDronePatrol.h"

#include "game/actors/commands/GM_CommandNode.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/enemies/others/GM_CreatureSentryDrone.h"

mlVector3D gmAIGoal_SentryDronePatrol::StartingPosition() const {
  return gmAIGoal_Patrol::StartingPosition() + mlVector3D(0.0f, 0.0f, gmCreatureSentryDrone::s_idealHeightAboveGround);
}

void gmAIGoal_SentryDronePatrol::InitialiseNextPosition(mlVector3D& position) {
  // Without a remembered node the drone falls back on its raised starting position.
  const gmCommandNode* node = m_owner->GetKnowledgeModel()->m_patrolNode;
  position = node != nullptr ? node->GetPosition() : StartingPosition();
}

utPathResult* gmAIGoal_SentryDronePatrol::NextPath() {
  return NextPathFromGroundUnder(0.0f);
}

bool gmAIGoal_SentryDronePatrol::CanExtendCurrentPlan() {
  // One move may wait behind the running one, so the next leg can be planned before the current
  // one ends.
  return m_owner->GetPlanSize() < 2;
}

gmAIAction* gmAIGoal_SentryDronePatrol::GetMoveAction(utPathResult* path) {
  // The move runs the actor's current move command: the fly command while the drone is not alarmed.
  return gmAction_MoveToLocation::GetAction(m_owner, path, nullptr, 0);
}
