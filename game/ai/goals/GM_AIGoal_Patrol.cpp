/*
 * Moves a creature along patrol nodes, or lets it wander when no suitable node is found.
 * FindNextPosition chooses and allocates m_targetNode; ExtendPlan queues the move there, releases
 * the node being left, makes the target the current node and adds the actions its hints ask for. A
 * failed path search gives the target back. A squad leader also copies its move to its
 * subordinates and takes its own place in the formation. A sentry node switches the goal to
 * waiting and searching on the spot.
 */
#include "game/ai/goals/GM_AIGoal_Patrol.h"

#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/commands/GM_CommandNode.h"
#include "game/actors/commands/GM_CommandNodeSystem.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/ai/actions/GM_AIAction.h"
#include "game/ai/actions/GM_Action_Die.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/actions/GM_Action_MoveToLocationBase.h"
#include "game/ai/actions/GM_Action_Search.h"
#include "game/ai/actions/GM_Action_SimpleCommand.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/actions/GM_Action_WalkToLocation.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_ChooseNextNode.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/ai/squads/GM_Squad.h"
#include "game/ai/squads/GM_SquadMemberClearPlan.h"
#include "game/ai/squads/GM_SquadMemberCloneMoveActionToPlan.h"

namespace gmAIGoal_PatrolImpl {
constexpr int c_lookIdleType = 1;

bool MapLoaded() {
  const gmPathfinderManager* pathfinder = gmPathfinderManager::GetInstance();
  return pathfinder != nullptr && pathfinder->IsMapLoaded();
}

void SnapToGround(mlVector3D& p) {
  if (const gmPathfinderManager* pathfinder = gmPathfinderManager::GetInstance()) pathfinder->SnapToGround(p, p);
}
}  // namespace gmAIGoal_PatrolImpl

gmAIGoal_Patrol::gmAIGoal_Patrol(gmCreatureAI* creature) : gmAIMovementGoal(creature) {}

float gmAIGoal_Patrol::PatrolRange() const {
  return static_cast<float>(gmCreatureDataManager::GetInteger(m_owner, DataElement_PatrolRange, c_defaultPatrolRange));
}

void gmAIGoal_Patrol::Initialise(const gmAIGoalParameters* params) {
  m_targetNode = nullptr;
  m_currentNode = nullptr;
  if (m_owner->LeadsASquad()) m_owner->GetSquad()->SetInFormation(true);
  m_sentryMode = false;
  gmAIMovementGoal::Initialise(params);
}

void gmAIGoal_Patrol::Reset() {
  m_sentryMode = false;
  Exit();
  gmAIMovementGoal::Reset();
}

void gmAIGoal_Patrol::Exit() {
  if (m_currentNode != nullptr) m_currentNode->Release(m_owner);
  if (m_targetNode != nullptr) m_targetNode->Release(m_owner);
}

// Lets an idle squad member catch up by copying the move the sender's leader is making now.
// Nothing is copied unless the front action is a run or a walk and the sender has an empty plan
// and is not suspended.
void gmAIGoal_Patrol::HandleMessage(const gmCreatureMessage& message) {
  if (message.type != gmCreatureMessage::MSG_SQUAD_MEMBER_IDLE) return;
  auto* front = dynamic_cast<gmAction_MoveToLocationBase*>(m_owner->GetCurrentAction());
  if (front == nullptr ||
      (front->GetType() != AIACTION_MOVE_TO_LOCATION && front->GetType() != AIACTION_WALK_TO_LOCATION))
    return;
  auto* sender = dynamic_cast<gmCreatureAI*>(message.sender);
  if (sender == nullptr || sender->GetPlanSize() != 0 || sender->IsStatus(gmCreatureBase::Status_Suspended)) return;
  gmSquadMemberCloneMoveActionToPlan(front).Visit(sender, -1);
}

bool gmAIGoal_Patrol::CanExtendCurrentPlan() {
  // A squad does not set off on the next leg until all its members are active.
  if (const gmSquad* squad = m_owner->GetSquad(); squad != nullptr && !squad->AllMembersAreActive()) return false;
  return m_owner->GetPlanSize() == 0;
}

bool gmAIGoal_Patrol::DoAlternativeToMovement() {
  // Once set, sentry mode lasts until Initialise or Reset clears it, and each call here adds
  // another wait and search.
  if (!m_sentryMode) return false;
  m_owner->AddToPlan(gmAction_Wait::GetAction(m_owner, c_sentryWait, gmAIGoal_PatrolImpl::c_lookIdleType, nullptr, 0));
  m_owner->AddToPlan(gmAction_Search::GetAction(m_owner));
  return true;
}

gmAIAction* gmAIGoal_Patrol::GetMoveAction(utPathResult* path) {
  // Judged by the straight distance between the path's ends, so a winding path between near points
  // is still walked.
  if ((path->m_endPosition - path->m_startPosition).MagnitudeSquared() < c_walkLimitSquared)
    return gmAction_WalkToLocation::GetAction(m_owner, path, MovementTarget(), 1);
  return gmAction_MoveToLocation::GetAction(m_owner, path, MovementTarget(), 1);
}

// Tries three sources in turn: a link from the current node, the node remembered in the knowledge
// model, then the closest free node within patrol range. Returns null when all fail, which leads
// to wandering.
gmCommandNode* gmAIGoal_Patrol::GetNextCommandNode(bool snapToGround) {
  if (m_currentNode != nullptr && m_currentNode->GetNumLinks() > 0) {
    if (gmCommandNode* next = ChooseNextNode(m_currentNode)) return next;
  }
  gmCommandNode* remembered = m_owner->GetKnowledgeModel()->m_patrolNode;
  if (IsCommandNodeFree(remembered)) return remembered;
  mlVector3D p = m_owner->GetPosition();
  if (snapToGround) gmAIGoal_PatrolImpl::SnapToGround(p);
  const auto [closest, d2] = gmCommandNodeSystem::GetClosestFreeNode(p, c_patrolNodes, m_currentNode);
  const float range = PatrolRange();
  if (closest == nullptr || d2 >= range * range) return nullptr;
  if (m_owner->LeadsASquad()) {
    const float radius = m_owner->GetSquad()->GetFormationRadiusXY();
    // The squad already stands around this node, so the leader heads for the one after it where
    // there is one.
    if (d2 < radius * radius) {
      if (gmCommandNode* next = ChooseNextNode(closest)) return next;
    }
  }
  return closest;
}

// Draws a point around m_nextPosition, the last planned place, and accepts it only on the map. A
// leader also needs the formation radius free up to the sector's boundary, so that the squad fits
// around it.
bool gmAIGoal_Patrol::TryWander(mlVector3D& position, float radius) {
  position = NextRandomPosition(m_nextPosition, radius, c_wanderSpread, false);
  gmAIGoal_PatrolImpl::SnapToGround(position);
  ++m_wanderTries;
  const gmPathfindSector* sector = gmPathfinderManager::OnMap(position, 0);
  if (sector == nullptr) return false;
  if (!m_owner->LeadsASquad()) return true;
  return sector->ClosestBoundaryDistanceXY(position) >= m_owner->GetSquad()->GetFormationRadiusXY();
}

void gmAIGoal_Patrol::WanderPosition(mlVector3D& position) {
  float radius = m_owner->LeadsASquad() ? c_leaderWanderRadius : c_wanderRadius;
  for (;;) {
    const bool accepted = TryWander(position, radius);
    radius *= c_wanderGrowth;
    // Each refusal widens the radius for the next try. When the limit is reached the last point is
    // kept although it was refused, so position is set in either case.
    if (accepted || !(radius < c_wanderLimit)) return;
  }
}

bool gmAIGoal_Patrol::FindNextPosition(mlVector3D& position) {
  m_wanderTries = 0;
  m_targetNode = GetNextCommandNode(false);
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  if (m_targetNode != nullptr && knows->m_currentSector != nullptr) {
    const gmPathfindSector* there = gmPathfinderManager::ClosestSectorTo(m_targetNode->GetPosition());
    // A node whose closest sector belongs to another group than the creature's own sector is given
    // up, and the creature wanders instead.
    if (there != nullptr && there->GetGroupID() != knows->m_currentSector->GetGroupID()) m_targetNode = nullptr;
  }
  // Written when null too, so a wander also clears the remembered node.
  knows->m_patrolNode = m_targetNode;
  if (m_targetNode != nullptr) {
    if (m_targetNode->CurrentlyAllocatedTo() != m_owner) m_targetNode->Allocate(m_owner, nullptr);
    position = m_targetNode->GetPosition();
    return true;
  }
  // Without a map there is nowhere to wander: the creature heads for where it was placed.
  position = StartingPosition();
  if (gmAIGoal_PatrolImpl::MapLoaded()) WanderPosition(position);
  // The patrol range is enforced except for a transported creature whose ClampTransported returns
  // false; that one may wander far from where it started.
  if (ClampTransported() || !m_owner->IsStateFlagSet(gmCreatureAI::AISTATE_TRANSPORTED)) {
    const mlVector3D home = StartingPosition();
    const float range = PatrolRange();
    const float dx = position.x - home.x;
    const float dy = position.y - home.y;
    // Only the ground distance counts. A point outside the range is replaced by the starting
    // position, not moved to the range's edge.
    if (dx * dx + dy * dy > range * range) {
      position = home;
      gmAIGoal_PatrolImpl::SnapToGround(position);
    }
  }
  return (position - m_nextPosition).MagnitudeSquared() > c_shortestMove * c_shortestMove;
}

void gmAIGoal_Patrol::OnPathfindFailed() {
  // Frees the node for other creatures; clearing the pointer keeps a later ExtendPlan from
  // treating it as reached.
  if (m_targetNode != nullptr) m_targetNode->Release(m_owner);
  m_targetNode = nullptr;
}

void gmAIGoal_Patrol::ExtendPlan(gmAIAction* action) {
  m_owner->AddToPlan(action);
  const bool leader = m_owner->LeadsASquad();
  if (leader) {
    gmSquad* squad = m_owner->GetSquad();
    // A size of 1 means the leader's plan was empty before this move, so the members' leftovers
    // are cleared first. Otherwise the copies are added behind what they are still doing.
    if (m_owner->GetPlanSize() == 1) squad->ForEachMember(gmSquadMemberClearPlan(), gmSquad::c_subordinate);
    auto* move = dynamic_cast<gmAction_MoveToLocationBase*>(action);
    if (move != nullptr) {
      // Copied before the leader's destination is shifted below, so the members' copies start from
      // the common destination and not from the leader's own place.
      squad->ForEachMember(gmSquadMemberCloneMoveActionToPlan(move), gmSquad::c_subordinate);
      if (squad->AreInFormation()) {
        mlVector3D offset = mlVector3DZero;
        squad->FindFormationOffset(m_owner->GetSquadIndex(), offset);
        const mlVector3D destination = move->GetDestination();
        const mlVector3D p = destination + offset;
        // Stands as it is when the path has no end sector or the place lies well inside it. A
        // destination of (100, 40, 0) with an offset of (-5, 0, 0) gives (95, 40, 0).
        m_nextPosition = p;
        const utPathResult* path = move->GetPath();
        const gmPathfindSector* end = path != nullptr ? path->m_endSector : nullptr;
        // A place on the sector's very edge is drawn in too: on the map's outer edge the map finds no sector.
        if (end != nullptr && !(end->Bounds(p) && end->BoundsXY(p)))
          m_nextPosition = end->MovePointInside(destination, p);
        move->SetNewDestination(m_nextPosition);
      }
      gmSquad::ReportPatrolWalk(m_owner, move->GetDestination());
    }
    if (m_owner->IsOfCreatureType(gmCreatureAI::c_sargeType))
      m_owner->AddToPlan(gmAction_SimpleCommand::GetAction(
          m_owner, static_cast<gmActorSimple::CommandIndex>(c_sargePatrolCommand), false));
  }
  // The old node is released only now that the move away from it is planned. The new one stays
  // allocated while it is current.
  if (m_currentNode != nullptr) m_currentNode->Release(m_owner);
  m_currentNode = m_targetNode;
  // Added after the move, so the node's actions follow the arrival; a leader's wait comes last.
  PlanForNode(m_currentNode);
  if (leader)
    m_owner->AddToPlan(
        gmAction_Wait::GetAction(m_owner, c_leaderWait, gmAIGoal_PatrolImpl::c_lookIdleType, nullptr, 0));
}

void gmAIGoal_Patrol::PlanForNode(gmCommandNode* node) {
  if (m_owner->IsSubordinateInASquad() || m_owner->IsOfCreatureType(c_spiderTankType)) return;
  if (m_owner->LeadsASquad()) {
    // With a node the search hint alone decides; without one it is left to chance.
    if (node != nullptr ? node->HasHintType(c_hintSearch) : gmScriptRoutines::TrueWithPercentage(c_searchPercent))
      m_owner->AddToPlan(gmAction_Search::GetAction(m_owner));
    return;
  }
  if (node == nullptr) {
    if (gmScriptRoutines::TrueWithPercentage(c_searchPercent)) m_owner->AddToPlan(gmAction_Search::GetAction(m_owner));
    return;
  }
  // A search hint takes precedence over a sentry hint on the same node, while the die hint is
  // checked separately and comes after either.
  if (node->HasHintType(c_hintSearch)) {
    m_owner->AddToPlan(gmAction_Search::GetAction(m_owner));
  } else if (node->HasHintType(c_hintSentry)) {
    // The point lies ahead along the node's X axis. It is kept in a member because the wait action
    // is given its address, which must outlast this call.
    m_positionToFace.position = node->GetPosition() + node->GetOrientation().TransformVectorX() * c_sentryLook;
    m_owner->AddToPlan(gmAction_Wait::GetAction(m_owner, c_sentryFirstWait, gmAIGoal_PatrolImpl::c_lookIdleType,
                                                &m_positionToFace, 0));
    m_owner->AddToPlan(gmAction_Search::GetAction(m_owner));
    // From here on DoAlternativeToMovement supplies the plans, so the creature stays at this node.
    m_sentryMode = true;
  }
  if (node->HasHintType(c_hintDie)) m_owner->AddToPlan(gmAction_Die::GetAction(m_owner, 0.0f));
}
