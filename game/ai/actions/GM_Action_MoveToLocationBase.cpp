/*
 * This is the shared course of the move actions: wait for a path, prepare it, start the actor's
 * move command and watch it until it rests. A path supplied by the caller skips the search. In
 * robot form, a path through a jump portal is split: a move to the take-off point and the jump go
 * into the plan ahead of this action, which keeps the rest of the path. The action owns its path
 * and gives it back in Release unless it is flagged as a clone. Moves in formation are also tied
 * to the squad, which can hold a follower back after it has arrived.
 */
#include "game/ai/actions/GM_Action_MoveToLocationBase.h"

#include "foundation/maths/UT_Geometry.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/actions/GM_Action_Jump.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/actions/GM_Action_ShuffleToLocation.h"
#include "game/ai/actions/GM_Action_WalkToLocation.h"
#include "game/ai/commands/GM_MoveCommand.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_CreatureMessageManager.h"
#include "game/ai/pathfinding/GM_AStarSearchImmediate.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindPortalBase.h"
#include "game/ai/pathfinding/GM_PathfindSearchCondition.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/ai/squads/GM_Squad.h"

namespace {

// The jet boss and the helicopter boss are told when their searches fail.
constexpr std::uint64_t c_moveToldOfFailedSearches = 0x8000000ull | 0x4000000ull;

gmPathfinderMap* MoveToLocation_Map() {
  gmPathfinderManager* manager = gmPathfinderManager::GetInstance();
  return manager != nullptr ? manager->GetMap() : nullptr;
}

// The point of segment a-b nearest the straight line from `from` to `to`.
mlVector3D MoveToLocation_NearestOnSegment(const mlVector3D& a, const mlVector3D& b, const mlVector3D& from,
                                           const mlVector3D& to) {
  mlVector3D onLine, onSegment;
  // For an edge from (0, 0, 0) to (4, 0, 0) and a line from (1, 0, -5) to (1, 0, 5) this gives (1,
  // 0, 0).
  if (utClosestPointsOnLineSegments(from, to, a, b, onLine, onSegment)) return onSegment;
  // Without a nearest pair, the edge point closest to the destination is used, so the caller still
  // gets a point on the edge.
  return mlClosestPointOnLineSegmentToPoint(a, b, to);
}

}  // namespace

gmMoveCommand* gmAction_MoveToLocationBase::AsMoveCommand(gmCommandBase* command) {
  return dynamic_cast<gmMoveCommand*>(command);
}

gmMoveCommand* gmAction_MoveToLocationBase::ActorMoveCommand() const {
  auto* actor = m_owner != nullptr ? dynamic_cast<gmActorSimple*>(m_owner->GetActor()) : nullptr;
  return actor != nullptr ? AsMoveCommand(actor->GetMoveCommand()) : nullptr;
}

void gmAction_MoveToLocationBase::Setup(gmCreatureAI* creature, utPathResult* path, gmPositionable* target,
                                        unsigned long flags) {
  m_mode = Mode_PathReady;
  m_path = path;
  m_target = target;
  // The destination is copied from the path, so UpdateMoving can later tell how far a new
  // destination has moved from the path's end.
  m_destination = path->m_endPosition;
  m_callerFlags = flags;
  m_flags = 0;
  m_owner = creature;
  m_replanRequest = false;
  m_moveCommand = ActorMoveCommand();
}

void gmAction_MoveToLocationBase::SetupNoPathYet(gmCreatureAI* creature, const mlVector3D& destination,
                                                 gmPositionable* target, unsigned long flags) {
  // Path and flags are tested before they are overwritten below, since they still describe the
  // earlier use; a clone's path belongs to another action and is left alone.
  if (m_path != nullptr && (m_flags & c_flagClone) == 0) m_path->Release();
  m_pathfindHelper.SetCreature(creature);
  m_destination = destination;
  m_path = nullptr;
  m_mode = Mode_WaitingForPath;
  m_target = target;
  m_callerFlags = flags;
  m_flags = 0;
  m_owner = creature;
  m_replanRequest = false;
  m_moveCommand = ActorMoveCommand();
}

// Without a path the wait simply begins again with the new destination. With one, a point inside
// the path's last sector just moves the path's end, as the portals leading there stay right. A
// point elsewhere needs a new route, which UpdateMoving looks for when it sees the request.
void gmAction_MoveToLocationBase::SetNewDestination(const mlVector3D& destination) {
  if (m_path == nullptr) {
    SetupNoPathYet(m_owner, destination, m_target, static_cast<unsigned long>(m_callerFlags));
    return;
  }
  m_destination = destination;
  if (m_path->m_endSector != nullptr && m_path->m_endSector->Bounds(destination))
    m_path->m_endPosition = destination;
  else
    m_replanRequest = true;
}

bool gmAction_MoveToLocationBase::IsApproachingDestination() {
  gmMoveCommand* command = GetMoveCommand();
  if (command == nullptr || !command->IsActive()) return false;
  const utSteeringPath* steering = command->GetSteeringPath();
  // Both sides are squared: 3 units left with a stopping distance of 4 compares 9 with 16 and
  // counts as approaching, while an equal distance does not.
  return steering != nullptr && steering->DistanceToDestinationSquared() < steering->StoppingDistanceSquared();
}

void gmAction_MoveToLocationBase::OnPathfindFailed() {
  if (m_owner->IsOfCreatureType(c_moveToldOfFailedSearches) && m_owner->IsStateFlagSet(gmCreatureAI::AISTATE_ROBOT_FORM))
    gmCreatureMessageManager::SendMessage(m_owner, gmCreatureMessage::MSG_PATHFIND_FAILED, m_owner);
}

gmAIAction* gmAction_MoveToLocationBase::Clone(gmCreatureAI* creature) {
  gmAction_MoveToLocationBase* copy = NewObject();
  // A pooled object may still point at a path it gave back: it is not its own any more.
  copy->m_path = nullptr;
  // The copy gets the destination but not the path, as it must search from its own creature's
  // position. The path it finds is its own, so no clone flag is set.
  const mlVector3D destination = m_path != nullptr ? m_path->m_endPosition : m_destination;
  copy->SetupNoPathYet(creature, destination, m_target, 1);
  return copy;
}

void gmAction_MoveToLocationBase::Update(float) {
  switch (m_mode) {
    case Mode_WaitingForPath:
      UpdateWaitingForPath();
      break;
    case Mode_PathReady:
      UpdatePathReady();
      break;
    case Mode_Starting:
      UpdateStarting();
      break;
    case Mode_Moving:
      UpdateMoving();
      break;
    default:
      break;
  }
}

void gmAction_MoveToLocationBase::UpdateWaitingForPath() {
  bool failed = false;
  // The first call starts the search and later calls continue it. A null path without the failed
  // mark means that the search is still running, and the next Update asks again.
  utPathResult* path = m_pathfindHelper.IsActive()
                           ? m_pathfindHelper.Update(&failed)
                           : m_pathfindHelper.StartSearch(m_owner->GetPosition(), m_destination, &failed);
  m_path = path;
  if (path != nullptr) {
    m_mode = Mode_PathReady;
    return;
  }
  if (!failed) return;
  // Whatever the message leads to, the move is finished below only if it is still the owner's
  // current action.
  OnPathfindFailed();
  // No path to the destination: the move ends here rather than searching again every frame for ever.
  if (m_owner == nullptr || m_owner->GetCurrentAction() != this) return;
  gmCreatureAI* owner = m_owner;
  // From here the owner's current action is the one planned next, which is why the owner was
  // copied and is asked again.
  Finish();
  // A punch planned to land at the end of this move (a melee close-in) would strike the air from here: it
  // goes with the move, and the owner's goal plans afresh.
  if (gmAIAction* next = owner->GetCurrentAction(); next != nullptr && next->GetType() == AIACTION_PUNCH) {
    next->Release();
    owner->PlanPopFront();
  }
}

void gmAction_MoveToLocationBase::UpdatePathReady() {
  m_mode = Mode_Starting;
  // Only the leader opens the synchronised action; the followers report to it in UpdateMoving.
  if (gmSquad* squad = m_owner->GetSquad(); squad != nullptr && m_owner->LeadsASquad() && squad->AreInFormation())
    squad->BeginSynchronisedAction();
  // After a split this action waits behind the two new ones. Its mode goes back to path ready so
  // that it examines the shortened path when its turn comes; a path with three jumps is thus split
  // one jump at a time.
  if (m_owner->IsStateFlagSet(gmCreatureAI::AISTATE_ROBOT_FORM) && DecomposeJumpingPath()) m_mode = Mode_PathReady;
}

void gmAction_MoveToLocationBase::UpdateStarting() {
  gmMoveCommand* command = GetMoveCommand();
  // The offset is handed over before the command starts, so the move heads for the creature's
  // place in the formation from its first step.
  if (gmSquad* squad = m_owner->GetSquad(); squad != nullptr && squad->AreInFormation() && command != nullptr) {
    mlVector3D offset;
    squad->FindFormationOffset(m_owner->GetSquadIndex(), offset);
    command->SetFormationOffset(offset);
  }
  const mlVector3D& start = m_path->m_startPosition;
  const mlVector3D& end = m_path->m_endPosition;
  // An exact match of start and end leaves nothing to travel, so the action ends without starting
  // the command or setting the moving flag.
  if ((start.x == end.x && start.y == end.y && start.z == end.z) || command == nullptr) {
    Finish();
    return;
  }
  command->Start(m_path, m_target);
  m_owner->SetStateFlag(gmCreatureAI::AISTATE_MOVING);
  m_mode = Mode_Moving;
}

void gmAction_MoveToLocationBase::UpdateMoving() {
  gmMoveCommand* command = GetMoveCommand();
  if (m_replanRequest) {
    gmPathfinderManager* manager = gmPathfinderManager::GetInstance();
    gmPathfinderMap* map = MoveToLocation_Map();
    gmActorBase* actor = m_owner->GetActor();
    if (map != nullptr && actor != nullptr) {
      const mlVector3D position = actor->GetPosition();
      gmPathfindSector* sector = map->GetSector3D(position, m_owner->GetKnowledgeModel()->LastValidSector(), 0);
      // A destination that has shifted by no more than the threshold keeps the present path, and
      // so does a body for which no sector is found.
      if (sector != nullptr && (m_destination - m_path->m_endPosition).MagnitudeSquared() > c_replanDistanceSquared) {
        gmAStarSearchImmediate* engine = manager->GetImmediateEngine();
        // Jumps are split off only in UpdatePathReady, which a path renewed during the move does
        // not pass through again, so the new route must do without them.
        engine->GetCondition().m_flags |= gmPathfindSearchCondition::CONDITION_NO_JUMP_PORTALS;
        // The command receives the path only when the update succeeded; otherwise it goes on as
        // before.
        if (engine->UpdatePath(position, m_destination, m_path, sector) && command != nullptr) command->SetNewPath(m_path);
      }
    }
    // The request is dropped whatever came of it, so a failed attempt is not repeated each frame.
    m_replanRequest = false;
  }
  // A missing command counts as having arrived.
  if (command != nullptr && command->IsActive()) return;
  gmSquad* squad = m_owner->GetSquad();
  // Outside a formation the move ends at once. In one, it ends when the squad agrees, when a jump
  // comes next in the plan or when the owner leads. The squad is asked before the last two tests,
  // so it hears of the arrival of leaders and jumpers too.
  if (squad == nullptr || !squad->AreInFormation() || squad->SynchroniseAction(m_owner->GetSquadIndex()) ||
      (m_owner->GetPlanSize() >= 2 && m_owner->GetActionInPlanAt(1)->GetType() == AIACTION_JUMP) ||
      m_owner->LeadsASquad()) {
    Finish();
    return;
  }
  // A follower in formation waits for the others' moves to stop.
}

bool gmAction_MoveToLocationBase::DecomposeJumpingPath() {
  if (m_path == nullptr || m_path->m_portals.empty()) return false;
  gmPathfinderMap* map = MoveToLocation_Map();
  gmPathfindSector* sector = map != nullptr ? map->GetSector3D(m_path->m_startPosition, nullptr, 0) : nullptr;
  // If the map knows no sector for the start, the nearer side of the first portal to cross is
  // taken instead.
  if (sector == nullptr) sector = m_path->m_portals.back()->ClosestSectorToPoint(m_path->m_startPosition);
  std::vector<gmPathfindPortalBase*>& portals = m_path->m_portals;
  // Portals are stored from the goal back to the start, so the walk runs from the last index down,
  // with `sector` as the side being left. Given four portals with the jump at index 1, it crosses
  // 3 and 2, hands those two to the first move and leaves index 0 to this action.
  for (int i = static_cast<int>(portals.size()) - 1; i >= 0; --i) {
    gmPathfindPortalBase* portal = portals[static_cast<std::size_t>(i)];
    if (portal->GetType() != gmPathfindPortalBase::Type_Jump) {
      sector = sector != nullptr ? portal->GetOtherSector(sector) : nullptr;
      continue;
    }
    utPathResult* before = utPathResult::GetPath(m_owner);
    before->m_startPosition = m_path->m_startPosition;
    before->m_startSector = m_path->m_startSector;
    mlVector3D takeOffA, takeOffB;
    if (sector == nullptr || !portal->GetLineSegment(sector, takeOffA, takeOffB)) {
      // Both failing exits lie before the first change to m_path, and `before` is given back there
      // because no action holds it yet.
      before->Release();
      m_owner->ResetBehaviour(true);
      return false;
    }
    gmPathfindSector* other = portal->GetOtherSector(sector);
    mlVector3D landA, landB;
    if (!portal->GetLineSegment(other, landA, landB)) {
      before->Release();
      m_owner->ResetBehaviour(true);
      return false;
    }
    const mlVector3D from = m_path->m_startPosition;
    const mlVector3D to = m_path->m_endPosition;
    // Take-off and landing are both measured against the same straight line from start to goal,
    // which keeps the detour through the portal small.
    before->m_endPosition = MoveToLocation_NearestOnSegment(takeOffA, takeOffB, from, to);
    before->m_endSector = sector;
    // These portals lie between the start and the jump. They must be copied before the resize
    // below cuts them off.
    before->m_portals.assign(portals.begin() + i + 1, portals.end());
    mlVector3D landing = MoveToLocation_NearestOnSegment(landA, landB, from, to);
    // The ground search works on a copy, so when it fails the landing keeps the point on the
    // portal's edge.
    mlVector3D ground = landing;
    if (other != nullptr && other->FindGround(ground)) landing = ground;
    m_path->m_startPosition = landing;
    m_path->m_startSector = other;
    portals.resize(static_cast<std::size_t>(i));
    // The stored points belonged to the whole path and no longer match its shortened portal list.
    m_path->m_portalPoints.clear();
    m_owner->AddToFrontOfPlan(gmAction_Jump::GetAction(m_owner, portal, landing));
    gmAIAction* move = nullptr;
    // The move to the take-off point keeps this action's gait. It gets no target, because it heads
    // for the portal and not for what this action is after.
    switch (GetType()) {
      case AIACTION_WALK_TO_LOCATION:
        move = gmAction_WalkToLocation::GetAction(m_owner, before, nullptr, 1);
        break;
      case AIACTION_SHUFFLE_TO_LOCATION:
        move = gmAction_ShuffleToLocation::GetAction(m_owner, before, nullptr, 1);
        break;
      default:
        move = gmAction_MoveToLocation::GetAction(m_owner, before, nullptr, 1);
        break;
    }
    // Each call puts its action at the very front, so the jump goes in first and the move second;
    // the plan then reads move, jump, this action.
    m_owner->AddToFrontOfPlan(move);
    return true;
  }
  return false;
}

void gmAction_MoveToLocationBase::Release() {
  // A search still under way is dropped, so it does not carry over into the next use of this
  // pooled object.
  if (m_pathfindHelper.IsActive()) m_pathfindHelper.Reset();
  if (m_path != nullptr) {
    if ((m_flags & c_flagClone) == 0) m_path->Release();
    m_path = nullptr;
  } else if (m_mode != Mode_WaitingForPath) {
    // Past the waiting mode a path must be held. None here means a broken state, such as a second
    // release of the same action.
    qorFatalErrorMinimal();
  }
  // The command belongs to the actor, so it is touched only while there is one.
  if (m_owner->GetActor() != nullptr) {
    if (gmMoveCommand* command = GetMoveCommand()) {
      if (command->IsActive()) command->Stop();
      // The actor's command outlives this action, and a changed speed would otherwise carry over
      // into its next move.
      command->SetSpeedMultiplier(1.0f);
    }
    m_moveCommand = nullptr;
  }
  m_owner->ClearStateFlag(gmCreatureAI::AISTATE_MOVING);
  // This comes last, as the object may be handed out again once it is back in the pool.
  ReturnToPool();
}
