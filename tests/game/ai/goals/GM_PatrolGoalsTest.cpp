// The patrol goals over command nodes: the fallback node, the wander pulled back to the placed position and
// its tries, the sentry's waits and searches, the squad leader's copies, the suspended patrol's first free
// link and full stop, and the scripted follower that walks out of its bunker.
#include "files/data/DB_Object.h"
#include "files/data/DB_StringData.h"
#include "game/actors/commands/GM_CommandNode.h"
#include "game/actors/commands/GM_CommandNodeSystem.h"
#include "game/actors/GM_CreatureDataManager.h"
#include "game/actors/spawning/GM_CreatureSpawnerBalanced.h"
#include "game/actors/spawning/GM_InitialCreatureData.h"
#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/actions/GM_Action_MoveToLocationBase.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/creature/GM_CreatureMessage.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIGoal_FollowNodes.h"
#include "game/ai/goals/GM_AIGoal_Patrol.h"
#include "game/ai/goals/GM_AIGoal_PatrolShieldArm.h"
#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"
#include "game/ai/goals/GM_ChooseNextNode.h"
#include "game/ai/pathfinding/GM_PathfindHelper.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "sound/game/GM_EventCallback.h"
#include "tests/game/actors/TS_ActorsData.h"
#include "tests/game/ai/TS_AICreature.h"
#include "tests/game/ai/goals/TS_GoalFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace patrolGoalsTest {

// Hints 0 to 14 by index, so that "NotDefault n" carries the bit 1 << n.
const std::string kDictionary = tsActors::Dictionary(
    tsActors::Type("CommandNode",
                   "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
                   "\t\tQuaternion \"False\" \"Orientation\" 1 0 0 0 \"\"\n"
                   "\t\tEnum \"False\" \"Hint\" \"H0\" \"[H0,H1,H2,H3,H4,H5,H6,H7,H8,H9,H10,H11,H12,H13,H14]\"\n"
                   "\t\tLinkArray \"False\" \"Links\" 0 \"\"\n"
                   "\t\tBool \"False\" \"ReservedForBunker\" false \"\"\n"));
const char kNodeFields[] =
    "\t~CommandNode\n\t{"
    "\n\t\t\"Position\"\n\t\t\"Orientation\"\n\t\t\"Hint\"\n\t\t\"Links\"\n\t\t\"ReservedForBunker\"\n"
    "\t}\n";

struct NodeEntry {
  int id;
  mlVector3D position;
  int hint;
  std::vector<int> links;
  bool bunker = false;
  const char* orientation = "Default";
};

std::string Nodes(const std::vector<NodeEntry>& nodes) {
  std::string text;
  for (const NodeEntry& n : nodes) {
    std::string links = "Default";
    if (!n.links.empty()) {
      links = "NotDefault " + std::to_string(n.links.size());
      for (int link : n.links) links += " " + std::to_string(link);
    }
    text += "\t~CommandNode\n\t{\n\t\tObjectId:       " + std::to_string(n.id) + "\n\t\tNotDefault " +
            std::to_string(n.position.x) + " " + std::to_string(n.position.y) + " " + std::to_string(n.position.z) +
            "\n\t\t" + n.orientation + "\n\t\tNotDefault " + std::to_string(n.hint) + "\n\t\t" + links + "\n\t\t" +
            (n.bunker ? "NotDefault true" : "Default") + "\n\t}\n";
  }
  return text;
}

// A patrol whose creature was placed where the test says.
template <typename Base>
class Placed : public Base {
 public:
  Placed(gmCreatureAI* creature, const mlVector3D& home) : Base(creature), m_home(home) {}
  mlVector3D StartingPosition() const override { return m_home; }

 private:
  mlVector3D m_home;
};

class Counter {
 public:
  void Hit(gmEvent*) { ++hits; }
  int hits = 0;
};

class PatrolGoals : public tsGoal::Fixture {
 protected:
  void SetUp() override {
    tsGoal::Fixture::SetUp();
    gmCreatureDataManager::Startup();
    dbDictionaryManager::Startup(true);
    m_root.Write("creature.tmd", kDictionary);
    ASSERT_NE(dbDictionaryManager::LoadDictionary("creature.tmd"), nullptr);
  }
  void TearDown() override {
    m_dataMembers.clear();
    m_objects.clear();
    gmCommandNodeSystem::Shutdown();
    m_database.reset();
    dbDictionaryManager::Shutdown();
    tsGoal::Fixture::TearDown();
    gmCreatureDataManager::Shutdown();
  }
  // A creature of data, without a body: it stands at its placed position.
  tsSquad::Member& DataMember(const mlVector3D& at) {
    m_objects.push_back(std::make_unique<dbObject>());
    m_objects.back()->SetTypeName("CreatureLightGrunt");
    m_objects.back()->SetId(static_cast<std::uint16_t>(100 + m_objects.size()));
    m_dataMembers.push_back(std::make_unique<tsSquad::Member>(at, 100.0f, m_objects.back().get()));
    return *m_dataMembers.back();
  }
  void StartNodes(const std::vector<NodeEntry>& nodes) {
    m_root.Write("Levels/Test/creature.tdb", tsActors::Database(kNodeFields, Nodes(nodes)));
    m_database = std::make_unique<dbDatabase>();
    ASSERT_TRUE(dbUtil::LoadDatabase(m_database.get(), "Levels/Test/creature", true, false));
    gmCommandNodeSystem::Startup(*m_database);
  }
  static gmCommandNode* Node(int id) { return gmCommandNodeSystem::FindNode(id); }
  static std::vector<gmAIActionType> Types(const gmCreatureAI& creature) {
    std::vector<gmAIActionType> types;
    for (int i = 0; i < creature.GetPlanSize(); ++i)
      types.push_back(creature.GetActionInPlanAt(static_cast<unsigned>(i))->GetType());
    return types;
  }

  std::unique_ptr<dbDatabase> m_database;
  std::vector<std::unique_ptr<dbObject>> m_objects;
  std::vector<std::unique_ptr<tsSquad::Member>> m_dataMembers;
};

TEST_F(PatrolGoals, ChooseNextNodeTakesOnlyFreeLinks) {
  StartNodes({{1, mlVector3D(0, 0, 0), 13, {2, 3, 4}},
              {2, mlVector3D(10, 0, 0), 13, {}},
              {3, mlVector3D(20, 0, 0), 13, {}, true},
              {4, mlVector3D(30, 0, 0), 13, {}}});
  tsGoal::Member& other = Member(mlVector3D(0, 0, 0));
  Node(4)->Allocate(&other, nullptr);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(ChooseNextNode(Node(1)), Node(2)) << "3 is the bunker's, 4 is held";
  Node(2)->Allocate(&other, nullptr);
  EXPECT_EQ(ChooseNextNode(Node(1)), nullptr);
  EXPECT_EQ(ChooseNextNode(Node(2)), nullptr) << "no links";
}

TEST_F(PatrolGoals, ANodeTheCreatureHoldsIsNotTheFallback) {
  StartNodes(
      {{1, mlVector3D(10, 0, 0), 13, {}}, {2, mlVector3D(15, 0, 0), 13, {}}, {3, mlVector3D(100, 0, 0), 13, {}}});
  tsGoal::Member& soldier = Member(mlVector3D(0, 0, 0));
  gmAIGoal_Patrol patrol(&soldier);
  patrol.Initialise(nullptr);
  gmKnowledgeModel* knows = soldier.GetKnowledgeModel();
  knows->m_patrolNode = Node(2);
  EXPECT_EQ(patrol.GetNextCommandNode(false), Node(2)) << "free: the remembered node";
  Node(2)->Allocate(&soldier, nullptr);
  EXPECT_EQ(patrol.GetNextCommandNode(false), Node(1)) << "held by itself: the nearest free node instead";
  // Beyond the patrol range (25) there is none.
  soldier.GetBody().SetPosition(mlVector3D(-20, 0, 0));
  Node(2)->Release(&soldier);
  knows->m_patrolNode = nullptr;
  EXPECT_EQ(patrol.GetNextCommandNode(false), nullptr) << "node 1 is 30 away";
  soldier.GetBody().SetPosition(mlVector3D(-14, 0, 0));
  EXPECT_EQ(patrol.GetNextCommandNode(false), Node(1)) << "24 away";
  // Choosing writes the node into the knowledge and takes it.
  mlVector3D position;
  ASSERT_TRUE(patrol.FindNextPosition(position));
  EXPECT_EQ(knows->m_patrolNode, Node(1));
  EXPECT_EQ(Node(1)->CurrentlyAllocatedTo(), &soldier);
  EXPECT_EQ(position.x, 10.0f);
  patrol.Exit();
  EXPECT_EQ(Node(1)->CurrentlyAllocatedTo(), nullptr);
  EXPECT_EQ(patrol.GetTargetNode(), Node(1)) << "the pointer stays";
}

TEST_F(PatrolGoals, AWanderBeyondThePatrolRangeIsPulledHomeUnlessTransportedAndShortOnesAreNoMove) {
  auto map = tsPathfind::Grid(10);
  StartMap(map.get());
  StartNodes({});
  // A patrol range of 1: every wander is out of range and pulled to the placed position (here made 3 or 6
  // from where the creature stands).
  struct Case {
    float homeOffset;
    bool moves;
  };
  for (const Case c : {Case{3.0f, false}, Case{5.0f, false}, Case{6.0f, true}}) {
    tsSquad::Member& soldier = DataMember(mlVector3D(50, 50, 2));
    soldier.GetInitialData()->SetInteger(DataElement_PatrolRange, 1);
    Placed<gmAIGoal_Patrol> patrol(&soldier, mlVector3D(50 + c.homeOffset, 50, 2));
    patrol.Initialise(nullptr);
    mlVector3D position;
    EXPECT_EQ(patrol.FindNextPosition(position), c.moves) << c.homeOffset;
    EXPECT_NEAR(position.x, 50.0f + c.homeOffset, 1e-4f);
    EXPECT_NEAR(position.y, 50.0f, 1e-4f);
    EXPECT_EQ(patrol.GetWanderTries(), 1);
  }
  // Placed far off: a lone patrol is pulled to its home, a transported one keeps its wander near where it is.
  for (bool transported : {false, true}) {
    tsGoal::Member& soldier = Member(mlVector3D(50, 50, 2));
    Placed<gmAIGoal_Patrol> patrol(&soldier, mlVector3D(5, 5, 2));
    patrol.Initialise(nullptr);
    if (transported) soldier.SetStateFlag(gmCreatureAI::AISTATE_TRANSPORTED);
    mlVector3D position;
    const bool moves = patrol.FindNextPosition(position);
    const float fromHome = std::hypot(position.x - 5.0f, position.y - 5.0f);
    EXPECT_EQ(moves, (position - soldier.GetPosition()).Magnitude() > 5.0f);
    if (transported)
      EXPECT_GT(fromHome, 25.0f);
    else
      EXPECT_LT(fromHome, 1e-4f);
    EXPECT_EQ(patrol.GetWanderTries(), 1) << "the first spot lies on the map";
  }
  // The shield arm's patrol pulls even a transported creature home.
  tsGoal::Member& arm = Member(mlVector3D(50, 50, 2), 0x20000);
  Placed<gmAIGoal_PatrolShieldArm> shieldArm(&arm, mlVector3D(5, 5, 2));
  shieldArm.Initialise(nullptr);
  arm.SetStateFlag(gmCreatureAI::AISTATE_TRANSPORTED);
  mlVector3D position;
  EXPECT_TRUE(shieldArm.FindNextPosition(position));
  EXPECT_NEAR(position.x, 5.0f, 1e-4f);
}

TEST_F(PatrolGoals, AWanderOffTheMapTries43TimesAloneAnd29ForALeader) {
  // One small sector far from the creatures: no wander lands on the map.
  gmPathfinderMap map;
  tsPathfind::AddBox(map, 0, mlVector3D(-1000, -1000, 0), mlVector3D(-990, -990, 4));
  map.Finish();
  StartMap(&map);
  StartNodes({});
  tsGoal::Member& lone = Member(mlVector3D(0, 0, 2));
  Placed<gmAIGoal_Patrol> patrol(&lone, mlVector3D(0, 0, 2));
  patrol.Initialise(nullptr);
  mlVector3D position;
  patrol.FindNextPosition(position);
  EXPECT_EQ(patrol.GetWanderTries(), 43);
  tsGoal::Member& leader = Member(mlVector3D(0, 0, 2));
  tsGoal::Member& member = Member(mlVector3D(0, -5, 2));
  Squad({&leader, &member});
  ASSERT_TRUE(leader.LeadsASquad());
  Placed<gmAIGoal_Patrol> leading(&leader, mlVector3D(0, 0, 2));
  leading.Initialise(nullptr);
  leading.FindNextPosition(position);
  EXPECT_EQ(leading.GetWanderTries(), 29);
  // The shield arm's near wander grows from 20-30 to 320 and its far one shrinks from 160-320 to 20.
  tsGoal::Member& arm = Member(mlVector3D(0, 0, 2), 0x20000);
  Placed<gmAIGoal_PatrolShieldArm> shieldArm(&arm, mlVector3D(0, 0, 2));
  shieldArm.Initialise(nullptr);
  for (int i = 0; i < 6; ++i) {
    const float chance = shieldArm.farWanderChance;
    shieldArm.FindNextPosition(position);
    const bool far = shieldArm.farWanderChance < chance;
    EXPECT_FLOAT_EQ(shieldArm.farWanderChance, far ? chance * 0.75f : 1.0f - 0.68f * (1.0f - chance));
    // Far: 160-320 shrinking to 20 takes 41 to 55 tries; near: 20-30 growing to 320, 49 to 57.
    EXPECT_GE(shieldArm.GetWanderTries(), far ? 41 : 49);
    EXPECT_LE(shieldArm.GetWanderTries(), far ? 55 : 57);
  }
}

TEST_F(PatrolGoals, WithoutAMapAPatrolWithoutNodesHeadsHome) {
  StartMap(nullptr);
  StartNodes({});
  tsGoal::Member& soldier = Member(mlVector3D(20, 0, 0));
  Placed<gmAIGoal_Patrol> patrol(&soldier, mlVector3D(0, 0, 0));
  patrol.Initialise(nullptr);
  mlVector3D position;
  ASSERT_TRUE(patrol.FindNextPosition(position));
  EXPECT_EQ(position.x, 0.0f);
  EXPECT_EQ(patrol.GetWanderTries(), 0);
  soldier.GetBody().SetPosition(mlVector3D(4, 0, 0));
  patrol.Initialise(nullptr);
  EXPECT_FALSE(patrol.FindNextPosition(position)) << "4 away: no move";
}

TEST_F(PatrolGoals, ALoneSentryWaitsFiveSecondsLookingAlongTheNodeThenWaitsAndSearchesInTurn) {
  // Node 1 is turned a quarter round: its X axis is +y.
  StartNodes({{1, mlVector3D(10, 0, 0), 9, {}, false, "NotDefault 0.7071068 0 0 0.7071068"}});
  tsGoal::Member& soldier = Member(mlVector3D(0, 0, 0));
  gmAIGoal_Patrol patrol(&soldier);
  patrol.Initialise(nullptr);
  patrol.Update(0.1f);
  ASSERT_EQ(Types(soldier), (std::vector<gmAIActionType>{AIACTION_WALK_TO_LOCATION, AIACTION_WAIT, AIACTION_SEARCH}));
  EXPECT_TRUE(patrol.IsSentryMode());
  const auto* look = static_cast<const gmAction_Wait*>(soldier.GetActionInPlanAt(1));
  EXPECT_EQ(look->GetTimeLeft(), 5.0f);
  ASSERT_EQ(look->GetTarget(), &patrol.GetPositionToFace());
  EXPECT_NEAR(look->GetTarget()->GetPosition().x, 10.0f, 1e-4f);
  EXPECT_NEAR(look->GetTarget()->GetPosition().y, 10.0f, 1e-4f);
  EXPECT_EQ(Node(1)->CurrentlyAllocatedTo(), &soldier);
  for (int round = 0; round < 3; ++round) {
    soldier.ClearPlan(true);
    patrol.Update(0.1f);
    ASSERT_EQ(Types(soldier), (std::vector<gmAIActionType>{AIACTION_WAIT, AIACTION_SEARCH})) << round;
    EXPECT_EQ(static_cast<const gmAction_Wait*>(soldier.GetActionInPlanAt(0))->GetTimeLeft(), 3.0f);
  }
  soldier.ClearPlan(true);
  patrol.Reset();
  EXPECT_FALSE(patrol.IsSentryMode());
  EXPECT_EQ(Node(1)->CurrentlyAllocatedTo(), nullptr);
}

TEST_F(PatrolGoals, ArrivalActionsByHint) {
  StartNodes({{1, mlVector3D(10, 0, 0), 13, {}},
              {2, mlVector3D(10, 0, 0), 11, {}},
              {3, mlVector3D(10, 0, 0), 2, {}},
              {4, mlVector3D(10, 0, 0), 0, {}}});
  struct Case {
    int node;
    std::uint64_t type;
    std::vector<gmAIActionType> actions;
  };
  const Case cases[] = {
      {1, 0x400, {AIACTION_SEARCH}},
      {2, 0x400, {AIACTION_SEARCH}},
      {3, 0x400, {AIACTION_DIE}},
      {4, 0x400, {}},
      {1, 0x2000, {}},  // a spider tank plans nothing on arrival
  };
  for (const Case& c : cases) {
    tsGoal::Member& soldier = Member(mlVector3D(0, 0, 0), c.type);
    gmAIGoal_Patrol patrol(&soldier);
    patrol.PlanForNode(Node(c.node));
    EXPECT_EQ(Types(soldier), c.actions) << c.node;
    soldier.ClearPlan(true);
  }
}

TEST_F(PatrolGoals, ALeadersFirstMoveClearsTheMembersPlansBeforeTheirCopiesLaterMovesOnlyAdd) {
  StartNodes({});
  tsGoal::Member& leader = Member(mlVector3D(0, 0, 0));
  tsGoal::Member& a = Member(mlVector3D(-3, 0, 0));
  tsGoal::Member& b = Member(mlVector3D(3, 0, 0));
  Squad({&leader, &a, &b});
  Placed<gmAIGoal_Patrol> patrol(&leader, mlVector3D(0, 0, 0));
  patrol.Initialise(nullptr);
  EXPECT_TRUE(leader.GetSquad()->AreInFormation());
  std::vector<std::string> log;
  for (tsGoal::Member* m : {&a, &b}) m->AddToPlan(tsAI::Action::GetAction(m, AIACTION_WAIT, "idle", &log));
  patrol.ExtendPlan(gmAction_MoveToLocation::GetAction(&leader, mlVector3D(40, 0, 0), nullptr, 1));
  EXPECT_EQ(log, (std::vector<std::string>{"release idle", "release idle"}));
  for (tsGoal::Member* m : {&a, &b}) ASSERT_EQ(Types(*m), (std::vector<gmAIActionType>{AIACTION_MOVE_TO_LOCATION}));
  // The leader goes to its own place in the formation, and waits a second.
  ASSERT_GE(leader.GetPlanSize(), 2);
  EXPECT_EQ(leader.GetActionInPlanAt(static_cast<unsigned>(leader.GetPlanSize() - 1))->GetType(), AIACTION_WAIT);
  mlVector3D offset;
  leader.GetSquad()->FindFormationOffset(leader.GetSquadIndex(), offset);
  EXPECT_NEAR(static_cast<const gmAction_MoveToLocationBase*>(leader.GetActionInPlanAt(0))->GetDestination().x,
              40.0f + offset.x, 1e-4f);
  patrol.ExtendPlan(gmAction_MoveToLocation::GetAction(&leader, mlVector3D(80, 0, 0), nullptr, 1));
  for (tsGoal::Member* m : {&a, &b})
    EXPECT_EQ(Types(*m), (std::vector<gmAIActionType>{AIACTION_MOVE_TO_LOCATION, AIACTION_MOVE_TO_LOCATION}));
  // An idle member asks its leader and gets a copy of the leader's front move.
  a.ClearPlan(true);
  gmCreatureMessage idle;
  idle.type = gmCreatureMessage::MSG_SQUAD_MEMBER_IDLE;
  idle.sender = &a;
  patrol.HandleMessage(idle);
  EXPECT_EQ(Types(a), (std::vector<gmAIActionType>{AIACTION_MOVE_TO_LOCATION}));
  patrol.HandleMessage(idle);
  EXPECT_EQ(a.GetPlanSize(), 1) << "a member with a plan gets none";
  a.ClearPlan(true);
  a.SetStatus(gmCreatureBase::Status_Suspended);
  patrol.HandleMessage(idle);
  EXPECT_EQ(a.GetPlanSize(), 0) << "nor a suspended one";
  a.SetStatus(gmCreatureBase::Status_Active);
  // While a member is not active the leader plans nothing.
  leader.ClearPlan(true);
  b.SetStatus(gmCreatureBase::Status_Suspended);
  leader.GetSquad()->Update(0.1f);
  EXPECT_FALSE(patrol.CanExtendCurrentPlan());
  b.SetStatus(gmCreatureBase::Status_Active);
  leader.GetSquad()->Update(0.1f);
  EXPECT_TRUE(patrol.CanExtendCurrentPlan());
}

// The leader's move ends in a sector at the map's edge, so near the edge that a place in the block round where
// he goes reaches the map's outer edge: halfway out to the place (where the place is drawn in to the sector),
// or at the place itself. Every place, the leader's own included, must come out on the map, and each member's
// search for its place must find a path.
TEST_F(PatrolGoals, ASquadsPlacesAtTheMapsEdgeAreOnTheMapAndEachMemberFindsItsWayThere) {
  StartNodes({});
  auto grid = tsPathfind::Grid(2);  // [0,20] x [0,20] in four 10-unit sectors
  StartMap(grid.get());
  gmPathfinderManager& manager = *gmPathfinderManager::GetInstance();
  const gmPathfinderMap& map = *manager.GetMap();
  tsGoal::Member& leader = Member(mlVector3D(5, 5, 2));
  tsGoal::Member& a = Member(mlVector3D(6, 4, 2));
  tsGoal::Member& b = Member(mlVector3D(4, 6, 2));
  Squad({&leader, &a, &b}).SetFormationType(gmSquadFormation::Type_Block);  // as the light soldiers form up
  Placed<gmAIGoal_Patrol> patrol(&leader, mlVector3D(5, 5, 2));
  patrol.Initialise(nullptr);
  ASSERT_TRUE(leader.GetSquad()->AreInFormation());
  tsGoal::Member* const squad[] = {&leader, &a, &b};

  for (tsGoal::Member* placed : squad) {
    mlVector3D offset;
    leader.GetSquad()->FindFormationOffset(placed->GetSquadIndex(), offset);
    if (std::fabs(offset.x) < 0.01f && std::fabs(offset.y) < 0.01f) continue;
    for (const float share : {0.5f, 1.0f}) {
      // The leader's destination: where the share of this one's offset reaches the map's edge (on an axis the
      // offset does not move along, the middle of a sector).
      const auto edgeward = [&](float off) {
        if (std::fabs(off) < 0.01f) return 15.0f;
        return (off > 0.0f ? 20.0f : 0.0f) - off * share;
      };
      const mlVector3D destination(edgeward(offset.x), edgeward(offset.y), 2.0f);
      const std::string what = "slot " + std::to_string(placed->GetSquadIndex()) + " offset (" +
                               std::to_string(offset.x) + ", " + std::to_string(offset.y) + ") share " +
                               std::to_string(share);
      for (tsGoal::Member* m : squad) m->ClearPlan(true);
      gmPathfindHelper helper(&leader);
      utPathResult* path = helper.DoSearchImmediate(leader.GetPosition(), destination);
      ASSERT_NE(path, nullptr) << what;
      patrol.ExtendPlan(gmAction_MoveToLocation::GetAction(&leader, path, nullptr, 1));
      for (tsGoal::Member* m : squad) {
        ASSERT_GE(m->GetPlanSize(), 1) << what;
        auto* move = static_cast<gmAction_MoveToLocationBase*>(m->GetActionInPlanAt(0));
        const mlVector3D place = move->GetDestination();
        EXPECT_NE(map.GetSector3D(place, nullptr, 0), nullptr)
            << what << ": slot " << m->GetSquadIndex() << " goes to (" << place.x << ", " << place.y << ")";
        if (m == &leader) continue;
        for (int frame = 0; frame < 10 && move->GetPath() == nullptr; ++frame) {
          move->Update(0.1f);
          manager.Update();
        }
        EXPECT_NE(move->GetPath(), nullptr) << what << ": slot " << m->GetSquadIndex() << " finds no way to ("
                                            << place.x << ", " << place.y << ")";
      }
    }
  }
  for (tsGoal::Member* m : squad) m->ClearPlan(true);
}

// Places in the block that fall beyond a corner of the sector where the leader's move ends: into a hole in the
// map (as beside a crate), or across the seam into the sector diagonally beyond. Either way each place, the
// leader's own included, is drawn back along the line from where the leader was sent to the last point the
// halving finds inside that sector: within a sixty-fourth of the offset of the corner, with no room kept for a
// body; the member's body keeps itself off the obstacle.
TEST_F(PatrolGoals, ASquadsPlacesBeyondASectorsCornerAreDrawnInToTheCornerOverAHoleAndOverASeam) {
  StartNodes({});
  auto grid = tsPathfind::Grid(5, {{1, 1}});  // [0,50] x [0,50] in 10-unit sectors, [10,20] x [10,20] a hole
  StartMap(grid.get());
  const gmPathfinderMap& map = *gmPathfinderManager::GetInstance()->GetMap();
  tsGoal::Member& leader = Member(mlVector3D(3, 47, 2));
  tsGoal::Member& a = Member(mlVector3D(4, 46, 2));
  tsGoal::Member& b = Member(mlVector3D(2, 46, 2));
  Squad({&leader, &a, &b}).SetFormationType(gmSquadFormation::Type_Block);  // as the light soldiers form up
  Placed<gmAIGoal_Patrol> patrol(&leader, leader.GetPosition());
  patrol.Initialise(nullptr);
  ASSERT_TRUE(leader.GetSquad()->AreInFormation());
  tsGoal::Member* const squad[] = {&leader, &a, &b};
  const struct {
    const char* name;
    float x, y;  // the middle of the cell the places fall into
  } beyond[] = {{"over the hole", 15.0f, 15.0f}, {"over the seam", 35.0f, 35.0f}};
  int cases = 0;
  for (const auto& c : beyond) {
    for (tsGoal::Member* placed : squad) {
      mlVector3D o;
      leader.GetSquad()->FindFormationOffset(placed->GetSquadIndex(), o);
      if (std::fabs(o.x) < 0.01f && std::fabs(o.y) < 0.01f) continue;
      ++cases;
      const auto sign = [](float v) { return std::fabs(v) < 0.01f ? 0.0f : (v > 0.0f ? 1.0f : -1.0f); };
      // The corner of that cell which the offset points at from outside it; the leader is sent to a point
      // off-centre in the sector beyond that corner, so that half the offset reaches the corner.
      const mlVector3D corner(c.x - 5.0f * sign(o.x), c.y - 5.0f * sign(o.y), 2.0f);
      const mlVector3D destination(corner.x - 0.5f * o.x, corner.y - 0.5f * o.y, 2.0f);
      const std::string what = std::string(c.name) + ", slot " + std::to_string(placed->GetSquadIndex()) +
                               " offset (" + std::to_string(o.x) + ", " + std::to_string(o.y) + ")";
      for (tsGoal::Member* member : squad) member->ClearPlan(true);
      gmPathfindHelper helper(&leader);
      utPathResult* path = helper.DoSearchImmediate(leader.GetPosition(), destination);
      ASSERT_NE(path, nullptr) << what;
      const gmPathfindSector* end = path->m_endSector;
      ASSERT_TRUE(end->Bounds(destination)) << what;
      patrol.ExtendPlan(gmAction_MoveToLocation::GetAction(&leader, path, nullptr, 1));
      ASSERT_GE(placed->GetPlanSize(), 1) << what;
      const mlVector3D place =
          static_cast<const gmAction_MoveToLocationBase*>(placed->GetActionInPlanAt(0))->GetDestination();
      EXPECT_TRUE(end->Bounds(place) && end->BoundsXY(place))
          << what << ": (" << place.x << ", " << place.y << ") lies in the sector the leader goes to";
      EXPECT_EQ(map.GetSector3D(place, nullptr, 0), end) << what;
      // On the line from the destination along the offset, between 31/64 and a half of the way.
      const mlVector3D along = place - destination;
      const float t = (along.x * o.x + along.y * o.y) / (o.x * o.x + o.y * o.y);
      EXPECT_NEAR(along.x, t * o.x, 1e-3f) << what;
      EXPECT_NEAR(along.y, t * o.y, 1e-3f) << what;
      EXPECT_GE(t, 0.5f - 1.0f / 64.0f - 1e-4f) << what;
      EXPECT_LT(t, 0.5f) << what;
    }
  }
  EXPECT_GE(cases, 4) << "the block gives offsets to at least two of the three";
  for (tsGoal::Member* member : squad) member->ClearPlan(true);
}

TEST_F(PatrolGoals, TheSuspendedPatrolTakesTheFirstFreeLinkAndStopsAtASentryNode) {
  StartNodes(
      {{1, mlVector3D(0, 0, 0), 13, {2, 3}}, {2, mlVector3D(10, 0, 0), 13, {}}, {3, mlVector3D(20, 0, 0), 9, {}}});
  tsGoal::Member& soldier = Member(mlVector3D(1, 0, 0));
  tsGoal::Member& other = Member(mlVector3D(1, 0, 0));
  gmAIGoal_SuspendedPatrol patrol(&soldier);
  patrol.Initialise(nullptr);
  mlVector3D position;
  ASSERT_TRUE(patrol.FindNextPosition(position));
  EXPECT_EQ(patrol.GetTargetNode(), Node(1)) << "nearest first";
  patrol.ExtendPlan(gmAction_MoveToLocation::GetAction(&soldier, position, nullptr, 1));
  Node(2)->Allocate(&other, nullptr);
  ASSERT_TRUE(patrol.FindNextPosition(position));
  EXPECT_EQ(patrol.GetTargetNode(), Node(3)) << "the first free link";
  patrol.ExtendPlan(gmAction_MoveToLocation::GetAction(&soldier, position, nullptr, 1));
  EXPECT_TRUE(patrol.IsAtSentryNode());
  EXPECT_EQ(Node(1)->CurrentlyAllocatedTo(), nullptr) << "released when left";
  soldier.ClearPlan(true);
  patrol.Update(0.1f);
  EXPECT_EQ(soldier.GetPlanSize(), 0) << "a suspended sentry plans nothing";
  soldier.SetStateFlag(gmCreatureAI::AISTATE_SCRIPTED);
  EXPECT_TRUE(patrol.DoAlternativeToMovement());
}

class FollowNodes : public PatrolGoals {
 protected:
  // A creature of data, so that it has a first node.
  tsSquad::Member& Follower(int firstNode) {
    tsSquad::Member& follower = DataMember(mlVector3D(0, 0, 0));
    follower.GetInitialData()->SetInteger(DataElement_FirstNode, firstNode);
    return follower;
  }
};

TEST_F(FollowNodes, AScriptedFollowerWalksOutPastTheBunkersNodesAndBecomesOrdinaryAtTheEnd) {
  // The chain 1 -> 2 -> 3, all reserved for the bunker; 3 asks for a search.
  StartNodes({{1, mlVector3D(0, 5, 0), 13, {2}, true},
              {2, mlVector3D(0, 10, 0), 13, {3}, true},
              {3, mlVector3D(0, 15, 0), 11, {}, true}});
  auto spawnerObject = std::make_unique<dbObject>();
  spawnerObject->SetTypeName("CreatureSpawnerBalanced");
  auto* eventName = new dbStringData;
  eventName->SetLabel("SpawnEvent");
  eventName->SetDataString("FollowTestSpawn");
  spawnerObject->AddData(eventName);
  gmCreatureSpawnerBalanced spawner(spawnerObject.get());
  spawner.SetBunkerClear(false);
  Counter counter;
  gmEventCallback<Counter> callback;
  callback.Initialise("FollowTestSpawn", &counter, &Counter::Hit);
  callback.Wait(true);

  tsSquad::Member& follower = Follower(1);
  follower.SetStateFlag(gmCreatureAI::AISTATE_SCRIPTED | gmCreatureAI::AISTATE_ROBOT_FORM);
  follower.SetBunkerSpawner(&spawner);
  gmAIGoal_FollowNodes goal(&follower);
  goal.Initialise(nullptr);
  EXPECT_EQ(goal.GetFirstNode(), Node(1));
  EXPECT_FALSE(goal.Interruptable());
  std::vector<gmCommandNode*> visited;
  for (int step = 0; step < 3; ++step) {
    mlVector3D position;
    ASSERT_TRUE(goal.CanExtendCurrentPlan()) << step;
    ASSERT_TRUE(goal.FindNextPosition(position)) << step;
    visited.push_back(goal.GetTargetNode());
    EXPECT_EQ(goal.GetTargetNode()->CurrentlyAllocatedTo(), &follower);
    goal.ExtendPlan(gmAction_MoveToLocation::GetAction(&follower, position, nullptr, 1));
    EXPECT_EQ(counter.hits, step + 1) << "the spawn event at each move";
    follower.ClearPlan(true);
  }
  EXPECT_EQ(visited, (std::vector<gmCommandNode*>{Node(1), Node(2), Node(3)}));
  EXPECT_FALSE(goal.Finished());
  mlVector3D position;
  EXPECT_FALSE(goal.FindNextPosition(position)) << "the chain's end";
  EXPECT_TRUE(goal.Finished());
  EXPECT_FALSE(follower.IsStateFlagSet(gmCreatureAI::AISTATE_SCRIPTED));
  EXPECT_TRUE(spawner.IsBunkerClear());
  EXPECT_EQ(follower.GetBunkerSpawner(), nullptr);
  EXPECT_EQ(Node(3)->CurrentlyAllocatedTo(), nullptr);
  callback.Wait(false);
}

TEST_F(FollowNodes, AnOrdinaryFollowerKeepsOffBunkerNodesAndWaitsForAHeldOne) {
  StartNodes({{1, mlVector3D(0, 5, 0), 13, {2}},
              {2, mlVector3D(0, 10, 0), 13, {}, true},
              {3, mlVector3D(0, 5, 0), 13, {4}},
              {4, mlVector3D(0, 10, 0), 3, {}}});
  tsSquad::Member& follower = Follower(1);
  gmAIGoal_FollowNodes goal(&follower);
  goal.Initialise(nullptr);
  mlVector3D position;
  ASSERT_TRUE(goal.FindNextPosition(position));
  goal.ExtendPlan(gmAction_MoveToLocation::GetAction(&follower, position, nullptr, 1));
  EXPECT_FALSE(goal.FindNextPosition(position)) << "node 2 is the bunker's";
  EXPECT_FALSE(goal.Finished()) << "not scripted: it does not end";
  follower.ClearPlan(true);
  // A scripted follower waits for a node another creature holds.
  tsSquad::Member& other = Follower(-1);
  tsSquad::Member& scripted = Follower(3);
  scripted.SetStateFlag(gmCreatureAI::AISTATE_SCRIPTED | gmCreatureAI::AISTATE_ROBOT_FORM);
  gmAIGoal_FollowNodes waiting(&scripted);
  waiting.Initialise(nullptr);
  Node(3)->Allocate(&other, nullptr);
  EXPECT_FALSE(waiting.CanExtendCurrentPlan());
  EXPECT_TRUE(waiting.DoAlternativeToMovement());
  EXPECT_FALSE(waiting.FindNextPosition(position));
  Node(3)->Release(&other);
  ASSERT_TRUE(waiting.FindNextPosition(position));
  waiting.ExtendPlan(gmAction_MoveToLocation::GetAction(&scripted, position, nullptr, 1));
  ASSERT_TRUE(waiting.FindNextPosition(position));
  waiting.ExtendPlan(gmAction_MoveToLocation::GetAction(&scripted, position, nullptr, 1));
  // Node 4's hint 3 (0x8) is an attack loop of 5 seconds.
  EXPECT_EQ(Types(scripted),
            (std::vector<gmAIActionType>{AIACTION_MOVE_TO_LOCATION, AIACTION_MOVE_TO_LOCATION, AIACTION_ATTACK_LOOP}));
  scripted.ClearPlan(true);
}

TEST_F(FollowNodes, ArrivalActionsFollowTheFormTheCreatureWillHave) {
  StartNodes({});
  tsSquad::Member& follower = Follower(-1);
  gmAIGoal_FollowNodes goal(&follower);
  struct Case {
    bool robot;
    std::uint32_t hints;
    gmAIActionType action;
  };
  const Case cases[] = {
      {true, 0x800 | 0x2, AIACTION_SEARCH},
      {true, 0x2 | 0x8, AIACTION_ATTACK},
      {true, 0x8 | 0x4, AIACTION_ATTACK_LOOP},
      {true, 0x4 | 0x1000, AIACTION_DIE},
      {true, 0x1000, AIACTION_TRANSFORM_TO_VEHICLE},
      {false, 0x1000 | 0x4, AIACTION_TRANSFORM_FROM_VEHICLE},
      {false, 0x4 | 0x800, AIACTION_DIE},
  };
  for (const Case& c : cases) {
    follower.ClearStateFlag(gmCreatureAI::AISTATE_ROBOT_FORM);
    if (c.robot) follower.SetStateFlag(gmCreatureAI::AISTATE_ROBOT_FORM);
    goal.PlanForAction(c.hints);
    ASSERT_EQ(follower.GetPlanSize(), 1) << c.hints;
    EXPECT_EQ(follower.GetActionInPlanAt(0)->GetType(), c.action) << c.hints;
    follower.ClearPlan(true);
  }
  // A change to vehicle already planned: the next node is met in vehicle form.
  follower.SetStateFlag(gmCreatureAI::AISTATE_ROBOT_FORM);
  goal.PlanForAction(0x1000);
  goal.PlanForAction(0x800);
  EXPECT_EQ(Types(follower), (std::vector<gmAIActionType>{AIACTION_TRANSFORM_TO_VEHICLE}));
  goal.PlanForAction(0x1000);
  EXPECT_EQ(Types(follower),
            (std::vector<gmAIActionType>{AIACTION_TRANSFORM_TO_VEHICLE, AIACTION_TRANSFORM_FROM_VEHICLE}));
  follower.ClearPlan(true);
}

}  // namespace patrolGoalsTest
