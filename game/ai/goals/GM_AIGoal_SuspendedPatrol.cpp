/*
 * Moves a hanging creature from command node to command node, or on short random wanders near its
 * home when no node is free. FindNextPosition chooses and allocates m_targetNode; then either
 * ExtendPlan makes it the current node or OnPathfindFailed gives it back. The choice is also
 * written to the knowledge model's m_patrolNode, which a later search may return to. Planning a
 * move to a sentry node sets m_atSentryNode, and that stops further planning until the goal is
 * reset, left or initialised again.
 */
#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"

#include "game/actors/commands/GM_CommandNode.h"
#include "game/actors/commands/GM_CommandNodeSystem.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/ai/actions/GM_Action_SuspendedMove.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_ChooseNextNode.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/squads/GM_Squad.h"
#include "game/ai/squads/GM_SquadMemberCloneToPlan.h"

float gmAIGoal_SuspendedPatrol::PatrolRange() const {
  return static_cast<float>(gmCreatureDataManager::GetInteger(m_owner, DataElement_PatrolRange, c_defaultPatrolRange));
}

void gmAIGoal_SuspendedPatrol::Update(float dt) {
  // The move to the sentry node is already in the owner's plan by then, so skipping the movement
  // goal just keeps new moves from being planned.
  if (!m_atSentryNode) gmAIMovementGoal::Update(dt);
}

void gmAIGoal_SuspendedPatrol::Initialise(const gmAIGoalParameters* params) {
  gmAIMovementGoal::Initialise(params);
  m_targetNode = nullptr;
  m_currentNode = nullptr;
  m_atSentryNode = false;
}

void gmAIGoal_SuspendedPatrol::Reset() {
  gmAIMovementGoal::Reset();
  Exit();
}

void gmAIGoal_SuspendedPatrol::Exit() {
  m_atSentryNode = false;
  if (m_currentNode != nullptr) m_currentNode->Release(m_owner);
  if (m_targetNode != nullptr) m_targetNode->Release(m_owner);
}

bool gmAIGoal_SuspendedPatrol::CanExtendCurrentPlan() {
  // A squad waits until all its members are active, so that none is left behind by the first move.
  if (const gmSquad* squad = m_owner->GetSquad(); squad != nullptr && !squad->AllMembersAreActive()) return false;
  return m_owner->GetPlanSize() == 0;
}

bool gmAIGoal_SuspendedPatrol::DoAlternativeToMovement() {
  return m_owner->IsStateFlagSet(gmCreatureAI::AISTATE_SCRIPTED);
}

gmAIAction* gmAIGoal_SuspendedPatrol::GetMoveAction(utPathResult* path) {
  return gmAction_SuspendedMove::GetAction(m_owner, path);
}

// Tries the current node's links in their stored order, then the remembered node, then the closest
// free node within patrol range. Links and the remembered node are not checked against the range.
gmCommandNode* gmAIGoal_SuspendedPatrol::GetNextCommandNode() {
  if (m_currentNode != nullptr) {
    for (int i = 0; i < m_currentNode->GetNumLinks(); ++i) {
      gmCommandNode* link = m_currentNode->GetLinkN(i);
      if (IsCommandNodeFree(link)) return link;
    }
  }
  gmCommandNode* remembered = m_owner->GetKnowledgeModel()->m_patrolNode;
  if (IsCommandNodeFree(remembered)) return remembered;
  const auto [closest, d2] =
      gmCommandNodeSystem::GetClosestFreeNode(m_owner->GetPosition(), c_patrolNodes, m_currentNode);
  const float range = PatrolRange();
  // Both sides are squared: with the default range of 25 a node has to be nearer than 625 in
  // squared distance.
  return closest != nullptr && d2 < range * range ? closest : nullptr;
}

bool gmAIGoal_SuspendedPatrol::FindNextPosition(mlVector3D& position) {
  m_targetNode = GetNextCommandNode();
  // Written even when no node was found, so a remembered node that is no longer free is forgotten
  // here.
  m_owner->GetKnowledgeModel()->m_patrolNode = m_targetNode;
  if (m_targetNode != nullptr) {
    // Allocated at the moment of choice, before a path exists, so the node is reserved while the
    // path is being searched.
    m_targetNode->Allocate(m_owner, nullptr);
    position = m_targetNode->GetPosition();
    return true;
  }
  const gmPathfinderManager* pathfinder = gmPathfinderManager::GetInstance();
  // Without a map the creature heads for where it was placed.
  position = StartingPosition();
  if (pathfinder != nullptr && pathfinder->IsMapLoaded()) {
    const bool leader = m_owner->LeadsASquad();
    position =
        NextRandomPosition(m_nextPosition, leader ? c_leaderWanderRadius : c_wanderRadius, c_wanderSpread, false);
    pathfinder->SnapToGround(position, position);
    const gmPathfindSector* sector = gmPathfinderManager::OnMap(position, 0);
    if (sector == nullptr) return false;
    // A leader needs room for its whole formation, so a point closer to the sector's edge than the
    // formation's radius is refused.
    if (leader && sector->ClosestBoundaryDistanceXY(position) < m_owner->GetSquad()->GetFormationRadiusXY())
      return false;
  }
  const mlVector3D home = StartingPosition();
  const float range = PatrolRange();
  // A wander that strays too far is replaced by home: at range 25 a point 30 away gives 900 > 625.
  if ((position - home).MagnitudeSquared() > range * range) {
    position = home;
    if (pathfinder != nullptr) pathfinder->SnapToGround(position, position);
  }
  // Moves of 5 or less are not worth planning; this also catches a creature sent home that is
  // already heading there.
  if ((position - m_nextPosition).MagnitudeSquared() <= c_shortestMove * c_shortestMove) return false;
  return gmPathfinderManager::OnMap(position, 0) != nullptr;
}

void gmAIGoal_SuspendedPatrol::OnPathfindFailed() {
  // Otherwise the node would stay reserved for a creature that cannot reach it.
  if (m_targetNode != nullptr) m_targetNode->Release(m_owner);
  m_targetNode = nullptr;
}

void gmAIGoal_SuspendedPatrol::ExtendPlan(gmAIAction* action) {
  // The node being left is released before the target takes its place, since m_currentNode is the
  // goal's record of it.
  if (m_currentNode != nullptr) m_currentNode->Release(m_owner);
  m_currentNode = m_targetNode;
  if (m_currentNode != nullptr && m_currentNode->HasHintType(c_hintSentry)) m_atSentryNode = true;
  m_owner->AddToPlan(action);
  if (m_owner->LeadsASquad())
    m_owner->GetSquad()->ForEachMember(gmSquadMemberCloneToPlan(action), gmSquad::c_subordinate);
}
