/*
 * Drives the jet bike goals' movement through the creature's current action. RunningMove is the
 * common test: PlanStep uses it to choose between adding a leg and redirecting a move, and Brake
 * to tell whether the bike still has a move to finish. The class keeps no state of its own;
 * positions and status words belong to the calling goal and are passed by reference.
 */
#include "game/ai/goals/GM_JetBikeGoalSteps.h"

#include "game/actors/creatures/GM_CreatureInvitationManager.h"
#include "game/actors/creatures/GM_CreatureJetBike.h"
#include "game/actors/creatures/GM_CreatureLock.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/actions/GM_Action_MoveToLocationBase.h"
#include "game/ai/actions/GM_AIActionType.h"
#include "game/ai/commands/GM_MoveCommand.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIMovementGoal.h"
#include "game/ai/pathfinding/GM_PathfindHelper.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "foundation/support/QOR_DebugOutput.h"

gmAction_MoveToLocationBase* gmJetBikeGoalSteps::RunningMove(const gmCreatureAI& creature) {
  gmAIAction* action = creature.GetCurrentAction();
  // The type test is what makes the static cast below valid.
  if (action == nullptr || action->GetType() != AIACTION_MOVE_TO_LOCATION) return nullptr;
  return static_cast<gmAction_MoveToLocationBase*>(action);
}

void gmJetBikeGoalSteps::PlanStep(gmAIMovementGoal& goal, gmCreatureAI& creature, mlVector3D& nextPosition) {
  gmAction_MoveToLocationBase* move = RunningMove(creature);
  if (move == nullptr) {
    if (!goal.CanExtendCurrentPlan()) return;
    // Set before NextPath is asked for a path, and left changed even when no path or action
    // results.
    nextPosition = creature.GetLastPlannedPosition();
    utPathResult* path = goal.NextPath();
    if (path == nullptr) return;
    if (gmAIAction* action = gmAction_MoveToLocation::GetAction(&creature, path, nullptr, 1)) goal.ExtendPlan(action);
    return;
  }
  gmMoveCommand* command = move->GetMoveCommand();
  // A move still under way is left alone; only one whose command is already stopping gets a new
  // destination.
  if (command == nullptr || !command->Stopping()) return;
  mlVector3D next;
  if (goal.FindNextPosition(next)) move->SetNewDestination(next);
}

bool gmJetBikeGoalSteps::ReachablePlace(gmPathfindHelper& helper, const mlVector3D& from, mlVector3D& position) {
  // A position on the map is accepted as it stands, without consulting the helper or the starting
  // point.
  if (gmPathfinderManager::OnMap(position, 0) != nullptr) return true;
  const gmPathfindSector* sector = helper.GetClosestReachableSector(from, position);
  if (sector == nullptr) return false;
  sector->Capture(position);
  return true;
}

bool gmJetBikeGoalSteps::Brake(gmCreatureAI& creature) {
  gmAction_MoveToLocationBase* move = RunningMove(creature);
  if (move == nullptr) return true;
  gmMoveCommand* command = move->GetMoveCommand();
  // The Stopping test keeps repeated calls from issuing Stop again. The result stays false until
  // the move is no longer the current action, so a goal calls this repeatedly until it returns
  // true.
  if (command != nullptr && command->IsActive() && !command->Stopping()) command->Stop();
  return false;
}

gmCreatureInvitation* gmJetBikeGoalSteps::InvitePassenger(gmCreatureJetBike& bike) {
  constexpr unsigned seat = gmCreatureJetBike::c_passengerSeat;
  if (gmCreatureLock* lock = bike.GetLock(seat))
    return gmCreatureInvitationManager::WriteInvite(&bike, seat, lock->locked, false);
  const mlVector3D opponent = bike.GetKnowledgeModel()->GetOpponentPosition();
  return gmCreatureInvitationManager::WriteInvite(&bike, seat, opponent, c_passengerInner, c_passengerOuter, false,
                                                  true);
}

void gmJetBikeGoalSteps::SetStatus(const char* goal, const gmCreatureAI& bike, int& status, int next) {
  // Repeating the current status returns here, so the debug output shows only changes.
  if (status == next) return;
  status = next;
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("%s: %d status %d\n", goal, gmCreatureBase::ObjectIdOf(&bike), next));
}
