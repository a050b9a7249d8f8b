// The move-to-location actions over a recording move command: finishing at once, starting and finishing
// with the command, new destinations inside and outside the path's last sector, splitting at jump portals,
// clones that search their own path, the suspended move, and the plan's last planned position.
#include "foundation/util/UT_ObjectPool.h"
#include "game/ai/actions/GM_Action_Jump.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/actions/GM_Action_Punch.h"
#include "game/ai/actions/GM_Action_ShuffleToLocation.h"
#include "game/ai/actions/GM_Action_SuspendedMove.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/actions/GM_Action_WalkToLocation.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/pathfinding/GM_AStarSearch.h"
#include "game/ai/pathfinding/GM_PathfindJumpPortal.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindPositionManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "sound/game/GM_EventSystem.h"
#include "tests/game/ai/GM_PathfindTestMaps.h"
#include "tests/game/ai/movement/TS_MoveActor.h"
#include "tests/support/TS_ProcessState.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace moveActionTest {

class MoveFixture : public tsCommand::Fixture {
 protected:
  MoveFixture() {
    tsResetProcessState();
    gmEventSystem::Startup();
  }
  ~MoveFixture() override {
    gmPathfinderManager::Shutdown();
    gmPathfindPositionManager::Shutdown();
    gmEventSystem::Shutdown();
    tsResetProcessState();
  }
  void UseMap(gmPathfinderMap& map) {
    m_root.Write("Levels/Test/pathfinder.gbin", tsPathfind::Write(map, true));
    gmPathfinderManager::Startup("Levels/Test/");
  }
  gmPathfinderMap& Map() { return *gmPathfinderManager::GetInstance()->GetMap(); }
  // A soldier standing at `at` with a recording move command.
  tsCommand::Soldier& Soldier(const mlVector3D& at, bool withMove = true) {
    m_bodies.push_back(std::make_unique<tsMove::Actor>(m_prototype.get()));
    tsMove::Actor& body = *m_bodies.back();
    body.Startup();
    m_moves.push_back(std::make_unique<tsMove::RecordingMove>(&body));
    if (withMove) body.move = m_moves.back().get();
    m_soldiers.push_back(std::make_unique<tsCommand::Soldier>(body));
    body.SetPosition(at);
    return *m_soldiers.back();
  }
  tsMove::Actor& Body(int i) { return *m_bodies[static_cast<std::size_t>(i)]; }
  tsMove::RecordingMove& Move(int i) { return *m_moves[static_cast<std::size_t>(i)]; }
  // A pooled path of the creature from `start` to `end` (sectors looked up on the map when there is one).
  utPathResult* Path(gmCreatureAI& creature, const mlVector3D& start, const mlVector3D& end) {
    utPathResult* path = utPathResult::GetPath(&creature);
    path->m_startPosition = start;
    path->m_endPosition = end;
    if (gmPathfinderManager::GetInstance() != nullptr) {
      path->m_startSector = Map().GetSector3D(start, nullptr, 0);
      path->m_endSector = Map().GetSector3D(end, nullptr, 0);
    }
    return path;
  }
  void Run(gmCreatureAI& creature, int frames) {
    for (int i = 0; i < frames && creature.GetCurrentAction() != nullptr; ++i) creature.UpdateBehaviour(0.1f);
  }

  tsTempDataRoot m_root;
  std::vector<std::unique_ptr<tsMove::RecordingMove>> m_moves;
  std::vector<std::unique_ptr<tsMove::Actor>> m_bodies;
  std::vector<std::unique_ptr<tsCommand::Soldier>> m_soldiers;
};

// Paths lent out of the pool (which grows when it has none free, so its free count alone says nothing).
int LentPaths() {
  return utPathResult::GetPool().GetObjectCount() - utPathResult::GetPool().GetFreeCount();
}

}  // namespace moveActionTest

using namespace moveActionTest;

TEST_F(MoveFixture, AStartOnItsDestinationOrABodyWithoutAMoveCommandFinishesWithoutStarting) {
  struct Case {
    const char* name;
    bool withMove;
    mlVector3D end;
  };
  const Case cases[] = {{"start = destination", true, {1, 2, 0}}, {"no move command", false, {9, 2, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tsCommand::Soldier& soldier = Soldier(mlVector3D(1, 2, 0), c.withMove);
    utPathResult* path = Path(soldier, {1, 2, 0}, c.end);
    const int lent = LentPaths();
    soldier.AddToPlan(gmAction_MoveToLocation::GetAction(&soldier, path, nullptr, 1));
    soldier.UpdateBehaviour(0.1f);
    ASSERT_EQ(soldier.GetPlanSize(), 1) << "mode 0 only moves on to starting";
    soldier.UpdateBehaviour(0.1f);
    EXPECT_EQ(soldier.GetPlanSize(), 0) << "finished in its first starting update";
    if (c.withMove) {
      EXPECT_EQ(Move(static_cast<int>(m_moves.size()) - 1).calls, std::vector<std::string>{"SetSpeedMultiplier 1.000000"});
    }
    EXPECT_FALSE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_MOVING));
    EXPECT_EQ(LentPaths(), lent - 1) << "the path went back";
  }
}

TEST_F(MoveFixture, TheMoveStartsTheCommandWithItsTargetAndFinishesWhenTheCommandStops) {
  tsCommand::Soldier& soldier = Soldier(mlVector3D(1, 2, 0));
  tsCommand::Soldier& other = Soldier(mlVector3D(5, 5, 0));
  utPathResult* path = Path(soldier, {1, 2, 0}, {8, 2, 0});
  soldier.AddToPlan(gmAction_WalkToLocation::GetAction(&soldier, path, &other, 1));
  soldier.UpdateBehaviour(0.1f);
  soldier.UpdateBehaviour(0.1f);
  EXPECT_EQ(Move(0).calls, std::vector<std::string>{"Start"});
  EXPECT_EQ(Move(0).started, path);
  EXPECT_EQ(Move(0).target, &other);
  EXPECT_TRUE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_MOVING));
  EXPECT_EQ(soldier.GetLastPlannedPosition().x, 8.0f) << "the path's end";
  for (int i = 0; i < 5; ++i) soldier.UpdateBehaviour(0.1f);
  EXPECT_EQ(soldier.GetPlanSize(), 1) << "still moving";
  Move(0).active = false;
  soldier.UpdateBehaviour(0.1f);
  EXPECT_EQ(soldier.GetPlanSize(), 0);
  EXPECT_FALSE(soldier.IsStateFlagSet(gmCreatureAI::AISTATE_MOVING));
  // Cleared while it moves: the command is stopped and its multiplier put back.
  soldier.AddToPlan(gmAction_MoveToLocation::GetAction(&soldier, Path(soldier, {1, 2, 0}, {8, 2, 0}), nullptr, 1));
  Run(soldier, 2);
  ASSERT_TRUE(Move(0).active);
  Move(0).calls.clear();
  soldier.ClearPlan(true);
  EXPECT_EQ(Move(0).calls, (std::vector<std::string>{"Stop", "SetSpeedMultiplier 1.000000"}));
}

TEST_F(MoveFixture, ANewDestinationInsideTheLastSectorMovesThePathAtOnceAndOutsideReplansOnTheNextMovingFrame) {
  auto map = tsPathfind::Corridor(3);
  UseMap(*map);
  tsCommand::Soldier& soldier = Soldier(mlVector3D(2, 5, 1));
  utPathResult* path = Path(soldier, {2, 5, 1}, {15, 5, 1});
  path->m_portals.push_back(Map().GetPortalConnecting(Map().GetSector3D({5, 5, 1}, nullptr, 0),
                                                      Map().GetSector3D({15, 5, 1}, nullptr, 0)));
  auto* move = static_cast<gmAction_MoveToLocationBase*>(gmAction_MoveToLocation::GetAction(&soldier, path, nullptr, 1));
  soldier.AddToPlan(move);
  Run(soldier, 2);
  ASSERT_EQ(move->GetMode(), gmAction_MoveToLocationBase::Mode_Moving);
  // Inside the destination's sector: at once, no re-plan.
  move->SetNewDestination(mlVector3D(18, 8, 1));
  EXPECT_EQ(path->m_endPosition.x, 18.0f);
  EXPECT_FALSE(move->IsReplanRequested());
  // Within 0.1 of the path's end but outside the sector (the sector's box ends at x 20): requested, then skipped.
  path->m_endPosition = mlVector3D(19.99f, 5, 1);
  move->SetNewDestination(mlVector3D(20.05f, 5, 1));
  EXPECT_TRUE(move->IsReplanRequested());
  EXPECT_EQ(soldier.GetLastPlannedPosition().x, 20.05f) << "the new destination while a re-plan waits";
  soldier.UpdateBehaviour(0.1f);
  EXPECT_FALSE(move->IsReplanRequested());
  EXPECT_EQ(Move(0).calls, std::vector<std::string>{"Start"}) << "skipped: closer than 0.1";
  // Into another sector: the next moving frame searches at once and hands over the new path.
  move->SetNewDestination(mlVector3D(25, 5, 1));
  EXPECT_TRUE(move->IsReplanRequested());
  EXPECT_EQ(path->m_endPosition.x, 19.99f) << "not yet";
  soldier.UpdateBehaviour(0.1f);
  EXPECT_FALSE(move->IsReplanRequested());
  EXPECT_EQ(Move(0).calls, (std::vector<std::string>{"Start", "SetNewPath"}));
  EXPECT_EQ(path->m_endPosition.x, 25.0f);
  EXPECT_EQ(path->m_portals.size(), 2u);
}

TEST_F(MoveFixture, TwoJumpPortalsMakeMoveJumpMoveJumpMove) {
  auto map = std::make_unique<gmPathfinderMap>();
  gmPathfindSector* a = tsPathfind::AddBox(*map, 0, mlVector3D(0, 0, 0), mlVector3D(10, 10, 4));
  gmPathfindSector* b = tsPathfind::AddBox(*map, 1, mlVector3D(20, 0, 0), mlVector3D(30, 10, 4));
  gmPathfindSector* c = tsPathfind::AddBox(*map, 2, mlVector3D(40, 0, 0), mlVector3D(50, 10, 4));
  for (auto [one, two, x] : {std::tuple{a, b, 9.0f}, std::tuple{b, c, 29.0f}}) {
    auto jump = std::make_unique<gmPathfindJumpPortal>(mlVector3D(x, 0, 0), mlVector3D(x, 10, 0), mlVector3D(x + 12, 0, 0),
                                                       mlVector3D(x + 12, 10, 0), mlVector3D(x + 6, 0, 6),
                                                       mlVector3D(x + 6, 10, 6));
    jump->SetSectors(one, two);
    map->AddPortal(std::move(jump));
  }
  map->Finish();
  UseMap(*map);
  tsCommand::Soldier& soldier = Soldier(mlVector3D(2, 5, 0));
  soldier.SetStateFlag(gmCreatureAI::AISTATE_ROBOT_FORM);
  utPathResult* path = Path(soldier, {2, 5, 0}, {45, 5, 0});
  gmPathfindSector* sa = Map().GetSector3D({2, 5, 1}, nullptr, 0);
  gmPathfindSector* sb = Map().GetSector3D({25, 5, 1}, nullptr, 0);
  gmPathfindSector* sc = Map().GetSector3D({45, 5, 1}, nullptr, 0);
  path->m_startSector = sa;
  path->m_endSector = sc;
  path->m_portals = {Map().GetPortalConnecting(sb, sc), Map().GetPortalConnecting(sa, sb)};
  ASSERT_NE(path->m_portals[0], nullptr);
  ASSERT_NE(path->m_portals[1], nullptr);
  gmAIAction* last = gmAction_WalkToLocation::GetAction(&soldier, path, nullptr, 1);
  soldier.AddToPlan(last);
  std::vector<gmAIActionType> made;
  for (int round = 0; round < 2; ++round) {
    soldier.UpdateBehaviour(0.1f);
    ASSERT_EQ(soldier.GetPlanSize(), 3) << round;
    const auto* takeOff = static_cast<const gmAction_MoveToLocationBase*>(soldier.GetActionInPlanAt(0));
    const auto* jump = static_cast<const gmAction_Jump*>(soldier.GetActionInPlanAt(1));
    EXPECT_EQ(takeOff->GetType(), AIACTION_WALK_TO_LOCATION) << "a move of the action's own class";
    EXPECT_EQ(jump->GetType(), AIACTION_JUMP);
    EXPECT_EQ(soldier.GetActionInPlanAt(2), last);
    EXPECT_EQ(takeOff->GetPath()->m_endPosition.x, round == 0 ? 9.0f : 29.0f) << "the take-off point";
    EXPECT_EQ(jump->GetLandingPoint().x, round == 0 ? 21.0f : 41.0f) << "the landing point";
    EXPECT_EQ(static_cast<const gmAction_MoveToLocationBase*>(last)->GetPath()->m_startPosition.x, jump->GetLandingPoint().x);
    made.push_back(takeOff->GetType());
    made.push_back(jump->GetType());
    // The take-off move and the jump are done; this action is the front again.
    soldier.FinishedAction(soldier.GetActionInPlanAt(0));
    soldier.FinishedAction(soldier.GetActionInPlanAt(0));
  }
  made.push_back(last->GetType());
  soldier.UpdateBehaviour(0.1f);
  EXPECT_EQ(soldier.GetPlanSize(), 1) << "no jump left: it starts walking";
  EXPECT_EQ(made.size(), 5u) << "move, jump, move, jump, move";
  EXPECT_TRUE(static_cast<const gmAction_MoveToLocationBase*>(last)->GetPath()->m_portals.empty());
}

TEST_F(MoveFixture, ACloneSearchesItsOwnPathAndOwnsIt) {
  tsCommand::Soldier& leader = Soldier(mlVector3D(1, 2, 0));
  tsCommand::Soldier& follower = Soldier(mlVector3D(3, 4, 0));
  utPathResult* path = Path(leader, {1, 2, 0}, {8, 2, 0});
  gmAIAction* original = gmAction_ShuffleToLocation::GetAction(&leader, path, &follower, 1);
  leader.AddToPlan(original);
  auto* copy = static_cast<gmAction_MoveToLocationBase*>(original->Clone(&follower));
  EXPECT_EQ(copy->GetType(), AIACTION_SHUFFLE_TO_LOCATION);
  EXPECT_EQ(copy->GetOwner(), &follower);
  EXPECT_EQ(copy->GetMode(), gmAction_MoveToLocationBase::Mode_WaitingForPath);
  EXPECT_EQ(copy->GetPath(), nullptr);
  EXPECT_EQ(copy->GetFlags() & gmAIAction::c_flagClone, 0u);
  EXPECT_EQ(copy->GetDestination().x, 8.0f);
  follower.AddToPlan(copy);
  const int lent = LentPaths();
  follower.UpdateBehaviour(0.1f);  // no map: a straight path at once
  ASSERT_NE(copy->GetPath(), nullptr);
  EXPECT_NE(copy->GetPath(), path);
  EXPECT_EQ(copy->GetPath()->m_startPosition.x, 3.0f);
  EXPECT_EQ(LentPaths(), lent + 1);
  follower.ClearPlan(true);
  EXPECT_EQ(LentPaths(), lent) << "the clone gave its own path back";
  leader.ClearPlan(true);
}

TEST_F(MoveFixture, ASuspendedMoveWithinOneStepFinishesShort) {
  tsCommand::Soldier& soldier = Soldier(mlVector3D(0, 0, 0));
  soldier.SetMovementSpeed(4.0f);
  soldier.AddToPlan(gmAction_SuspendedMove::GetAction(&soldier, Path(soldier, {0, 0, 0}, {1, 0, 0})));
  soldier.UpdateBehaviour(0.1f);
  EXPECT_NEAR(soldier.GetPosition().x, 0.4f, 1e-6f) << "4 units a second";
  soldier.UpdateBehaviour(0.1f);
  EXPECT_NEAR(soldier.GetPosition().x, 0.8f, 1e-6f);
  soldier.UpdateBehaviour(0.1f);
  EXPECT_EQ(soldier.GetPlanSize(), 0) << "0.2 left, a step of 0.4: finished";
  EXPECT_NEAR(soldier.GetPosition().x, 0.8f, 1e-6f) << "without the last step";
}

// A search that finds no path ends the move: at once for a destination off the map, once the time-sliced
// search has failed for one that no portal reaches. The move command never starts, and nothing is left
// searching.
TEST_F(MoveFixture, AMoveWhoseSearchFailsEndsInsteadOfSearchingForEver) {
  auto map = std::make_unique<gmPathfinderMap>();
  // Two boxes that no portal joins.
  ASSERT_NE(tsPathfind::AddBox(*map, 0, mlVector3D(0, 0, 0), mlVector3D(10, 10, 4)), nullptr);
  ASSERT_NE(tsPathfind::AddBox(*map, 1, mlVector3D(20, 0, 0), mlVector3D(30, 10, 4)), nullptr);
  map->Finish();
  UseMap(*map);
  struct Case {
    const char* name;
    mlVector3D destination;
  };
  for (const Case& c : {Case{"off the map", mlVector3D(100, 100, 1)}, Case{"on an island", mlVector3D(25, 5, 1)}}) {
    SCOPED_TRACE(c.name);
    tsCommand::Soldier& soldier = Soldier(mlVector3D(5, 5, 1));
    soldier.AddToPlan(gmAction_MoveToLocation::GetAction(&soldier, c.destination, nullptr, 1));
    int frames = 0;
    for (; frames < 300 && soldier.GetCurrentAction() != nullptr; ++frames) {
      gmPathfinderManager::GetInstance()->Update();
      soldier.UpdateBehaviour(0.1f);
    }
    EXPECT_EQ(soldier.GetCurrentAction(), nullptr) << "still searching after " << frames << " frames";
    const tsMove::RecordingMove& move = Move(static_cast<int>(m_moves.size()) - 1);
    EXPECT_EQ(move.started, nullptr);
    EXPECT_EQ(std::count(move.calls.begin(), move.calls.end(), "Start"), 0);
  }
}

// A close-in that finds no path takes the punch planned behind it along: struck from where the soldier still
// stands, it would meet nothing (a medium soldier's melee was seen punching the air 9 units from the robot
// after its close-in's search failed). Any other action behind the move stays planned, and a punch behind a
// move that gets there stays too.
TEST_F(MoveFixture, AMoveWhoseSearchFailsTakesThePunchPlannedBehindItButNothingElse) {
  auto map = std::make_unique<gmPathfinderMap>();
  ASSERT_NE(tsPathfind::AddBox(*map, 0, mlVector3D(0, 0, 0), mlVector3D(10, 10, 4)), nullptr);
  ASSERT_NE(tsPathfind::AddBox(*map, 1, mlVector3D(20, 0, 0), mlVector3D(30, 10, 4)), nullptr);
  map->Finish();
  UseMap(*map);
  struct Case {
    const char* name;
    mlVector3D destination;
    bool punchNext;
    // The action at the front of the plan once the move has gone (none: the plan is empty).
    int frontAfter;
    int sizeAfter;
  };
  const int none = -1;
  for (const Case& c : {Case{"a punch behind a move to an island", mlVector3D(25, 5, 1), true, none, 0},
                        Case{"a punch behind a move off the map", mlVector3D(100, 100, 1), true, none, 0},
                        Case{"a wait behind a move to an island", mlVector3D(25, 5, 1), false, AIACTION_WAIT, 1},
                        Case{"a punch behind a move that gets there", mlVector3D(8, 5, 1), true, AIACTION_PUNCH, 1}}) {
    SCOPED_TRACE(c.name);
    tsCommand::Soldier& soldier = Soldier(mlVector3D(5, 5, 1));
    soldier.AddToPlan(gmAction_MoveToLocation::GetAction(&soldier, c.destination, nullptr, 1));
    if (c.punchNext)
      soldier.AddToPlan(gmAction_Punch::GetAction(&soldier));
    else
      soldier.AddToPlan(gmAction_Wait::GetAction(&soldier, 1.0f, 2, nullptr, 0));
    tsMove::RecordingMove& move = Move(static_cast<int>(m_moves.size()) - 1);
    int frames = 0;
    for (; frames < 300 && soldier.GetCurrentAction() != nullptr &&
           soldier.GetCurrentAction()->GetType() == AIACTION_MOVE_TO_LOCATION;
         ++frames) {
      gmPathfinderManager::GetInstance()->Update();
      soldier.UpdateBehaviour(0.1f);
      // The move that gets there stops its command as soon as it has started it.
      if (move.started != nullptr && move.IsActive()) move.Stop();
    }
    ASSERT_LT(frames, 300) << "the move never ended";
    EXPECT_EQ(soldier.GetPlanSize(), c.sizeAfter);
    const int front = soldier.GetCurrentAction() != nullptr ? static_cast<int>(soldier.GetCurrentAction()->GetType()) : none;
    EXPECT_EQ(front, c.frontAfter);
    soldier.ClearPlan(false);
  }
}
