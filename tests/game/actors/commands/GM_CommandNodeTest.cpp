// Command nodes from the level's creature database: the sample ring round the ramp and the bunker's node,
// their hints and links, holding them, the nearest free one and the searches over the links.
#include "game/actors/commands/GM_CommandNode.h"

#include "files/data/DB_Database.h"
#include "game/actors/commands/GM_CommandNodeSystem.h"
#include "game/enemies/soldiers/GM_CreatureLightGrunt.h"
#include "tests/game/actors/TS_ActorsData.h"
#include "tests/game/actors/TS_SampleNavigationMap.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

const char kNodeFields[] =
    "\t~CommandNode\n\t{\n\t\t\"Position\"\n\t\t\"Hint\"\n\t\t\"Links\"\n\t\t\"ReservedForBunker\"\n\t}\n";

std::string Node(int id, const std::string& position, const std::string& hint, const std::string& links,
                 const std::string& bunker = "Default") {
  return "\t~CommandNode\n\t{\n\t\tObjectId:       " + std::to_string(id) + "\n\t\t" + position + "\n\t\t" + hint +
         "\n\t\t" + links + "\n\t\t" + bunker + "\n\t}\n";
}

class CommandNodes : public tsActors::DataRoot {
 protected:
  void TearDown() override {
    gmCommandNodeSystem::Shutdown();
    DataRoot::TearDown();
  }
  void Start(const std::string& instances) {
    LoadDictionary(tsActors::SampleFile("creature.tmd"));
    gmCommandNodeSystem::Startup(LoadDatabase(tsActors::Database(kNodeFields, instances)));
  }
};

TEST_F(CommandNodes, TheSampleRingRoundTheRampTheSentryAndTheBunkersWayOut) {
  LoadDictionary(tsActors::SampleFile("creature.tmd"));
  m_root.Write("Levels/Sample/creature.tdb", tsActors::SampleFile("Levels/Sample/creature.tdb"));
  // The level's combat zones need its navigation map.
  m_root.Write("Levels/Sample/pathfinder.gbin", tsActors::SampleNavigationMap(ROBOTS_DATA_DIR));
  dbDatabase database;
  ASSERT_TRUE(dbUtil::LoadDatabase(&database, "Levels/Sample/creature", true, false));
  gmCommandNodeSystem::Startup(database);
  ASSERT_EQ(gmCommandNodeSystem::GetNodeCount(), 7);
  // The ring's nodes are patrol-and-search nodes (hint 13).
  std::vector<gmCommandNode*> patrol;
  gmCommandNodeSystem::FindAllNodes(1u << 13, patrol);
  ASSERT_EQ(patrol.size(), 3u);
  // Each links the next, round the ring.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(patrol[i]->GetHintBits(), 1u << 13);
    ASSERT_EQ(patrol[i]->GetNumLinks(), 1);
    EXPECT_EQ(patrol[i]->GetLinkN(0), patrol[(i + 1) % 3]);
  }
  // The search goes round once and stops.
  std::set<std::int32_t> visited;
  const float best = patrol[0]->GetBestDistanceSquaredToPosition(mlVector3D(7, 8, 0), 1u << 13, visited, 100);
  EXPECT_EQ(visited, (std::set<std::int32_t>{1, 2, 3}));
  EXPECT_FLOAT_EQ(best, 0.25f);
  // The sentry's node (hint 9) stands alone, looking along -y.
  gmCommandNode* sentry = gmCommandNodeSystem::FindNode(5);
  ASSERT_NE(sentry, nullptr);
  EXPECT_EQ(sentry->GetHintBits(), 1u << 9);
  EXPECT_EQ(sentry->GetNumLinks(), 0);
  EXPECT_NEAR(sentry->GetOrientation().TransformVectorX().y, -1.0f, 1e-5f);
  // The bunker's nodes are never free; the nearest free patrol node to the first is node 1, and to the
  // first spawned soldier's way out (node 6) the ring's node 3.
  for (int id : {4, 6, 7}) {
    gmCommandNode* bunker = gmCommandNodeSystem::FindNode(id);
    ASSERT_NE(bunker, nullptr) << id;
    EXPECT_TRUE(bunker->IsReservedForBunker()) << id;
  }
  EXPECT_EQ(gmCommandNodeSystem::FindNode(4)->GetHintBits(), 2u);
  EXPECT_EQ(gmCommandNodeSystem::GetClosestFreeNode(mlVector3D(-4, -4, 0), 0x2003u, nullptr).first,
            gmCommandNodeSystem::FindNode(1));
  EXPECT_EQ(gmCommandNodeSystem::GetClosestFreeNode(mlVector3D(7.5f, 6.5f, 0), 0x2003u, nullptr).first,
            gmCommandNodeSystem::FindNode(3));
  EXPECT_EQ(gmCommandNodeSystem::GetClosestFreeNode(mlVector3D(-6, -6, 0), 0x2600u, nullptr).first, sentry);
  EXPECT_EXIT(patrol[0]->GetLinkN(1), ::testing::ExitedWithCode(1), "link 1 of node 1, which has 1 links");
  EXPECT_EXIT(patrol[0]->GetLinkN(-1), ::testing::ExitedWithCode(1), "link -1 of node 1");
}

TEST_F(CommandNodes, NoNodes) {
  Start("");
  std::vector<gmCommandNode*> all;
  gmCommandNodeSystem::FindAllNodes(0xFFFFFFFFu, all);
  EXPECT_TRUE(all.empty());
  const auto none = gmCommandNodeSystem::GetClosestFreeNode(mlVector3D(0, 0, 0), 0xFFFFFFFFu, nullptr);
  EXPECT_EQ(none.first, nullptr);
  EXPECT_EQ(none.second, 3.4028235e37f);
  EXPECT_EQ(gmCommandNodeSystem::FindNode(1), nullptr);
}

TEST_F(CommandNodes, TheNearestFreeNode) {
  // 1 and 2 equally near; 3 nearer but another hint; 4 far.
  Start(Node(1, "NotDefault 1 0 0", "Default", "Default") + Node(2, "NotDefault -1 0 0", "Default", "Default") +
        Node(3, "NotDefault 0.5 0 0", "NotDefault 2", "Default") + Node(4, "NotDefault 9 0 0", "Default", "Default"));
  gmCommandNode* one = gmCommandNodeSystem::FindNode(1);
  gmCommandNode* two = gmCommandNodeSystem::FindNode(2);
  gmCommandNode* four = gmCommandNodeSystem::FindNode(4);
  const mlVector3D origin(0, 0, 0);
  auto closest = gmCommandNodeSystem::GetClosestFreeNode(origin, 1u, nullptr);
  EXPECT_EQ(closest.first, one) << "ties keep the earlier";
  EXPECT_FLOAT_EQ(closest.second, 1.0f);
  EXPECT_EQ(gmCommandNodeSystem::GetClosestFreeNode(origin, 1u, one).first, two);
  EXPECT_EQ(gmCommandNodeSystem::GetClosestFreeNode(origin, 4u | 1u, nullptr).first, gmCommandNodeSystem::FindNode(3));

  gmCreatureLightGrunt asker(nullptr), other(nullptr);
  one->Allocate(&asker, nullptr);
  EXPECT_EQ(gmCommandNodeSystem::GetClosestFreeNode(origin, 1u, nullptr).first, two)
      << "the asker's own node is not free";
  // Allocating another node frees the asker's previous one, but not one someone else holds.
  two->Allocate(&other, nullptr);
  four->Allocate(&asker, two);
  EXPECT_EQ(two->CurrentlyAllocatedTo(), &other);
  four->Allocate(&asker, one);
  EXPECT_EQ(one->CurrentlyAllocatedTo(), nullptr);
  EXPECT_EQ(four->CurrentlyAllocatedTo(), &asker);
  four->Release(&other);
  EXPECT_EQ(four->CurrentlyAllocatedTo(), &asker);
  four->Release(&asker);
  EXPECT_EQ(four->CurrentlyAllocatedTo(), nullptr);

  std::vector<gmCommandNode*> hinted;
  gmCommandNodeSystem::FindAllNodes(1u, hinted);
  EXPECT_EQ(hinted, (std::vector<gmCommandNode*>{one, two, four}));
}

TEST_F(CommandNodes, SearchesNeedEveryBitOfTheMask) {
  // 1 -> 2 -> 3, 1 -> 4: node 2 carries hint 0 only, 3 hint 1 only, 4 hint 0 only; hints are one bit each, so
  // a two-bit mask finds nothing, a one-bit mask the nearest carrier along the links.
  Start(Node(1, "NotDefault 0 0 0", "Default", "NotDefault 2 2 4") +
        Node(2, "NotDefault 10 0 0", "Default", "NotDefault 1 3") +
        Node(3, "NotDefault 20 0 0", "NotDefault 1", "Default") + Node(4, "NotDefault -5 0 0", "Default", "Default"));
  gmCommandNode* one = gmCommandNodeSystem::FindNode(1);
  EXPECT_EQ(one->GetLinkWithClosestChild(mlVector3D(20, 0, 0), 0x3u), nullptr);
  EXPECT_EQ(one->GetLinkWithClosestChild(mlVector3D(20, 0, 0), 0x2u), gmCommandNodeSystem::FindNode(2));
  EXPECT_EQ(one->GetLinkWithClosestChild(mlVector3D(-4, 0, 0), 0x1u), gmCommandNodeSystem::FindNode(4));
  std::set<std::int32_t> visited;
  EXPECT_EQ(one->GetBestDistanceSquaredToPosition(mlVector3D(0, 0, 0), 0x3u, visited, 10), -1.0f);
  // The visit limit stops the search before node 3.
  visited.clear();
  EXPECT_EQ(one->GetBestDistanceSquaredToPosition(mlVector3D(20, 0, 0), 0x2u, visited, 2), -1.0f);
}

TEST_F(CommandNodes, BadNodesAreFatal) {
  LoadDictionary(tsActors::SampleFile("creature.tmd"));
  // A link to an object that is no command node.
  const std::string linkToGrunt =
      tsActors::Database(std::string(kNodeFields) + "\t~CreatureLightGrunt\n\t{\n\t\t\"Health\"\n\t}\n",
                         Node(1, "Default", "Default", "NotDefault 1 2") +
                             "\t~CreatureLightGrunt\n\t{\n\t\tObjectId:       2\n\t\tDefault\n\t}\n");
  dbDatabase& withGrunt = LoadDatabase(linkToGrunt);
  EXPECT_EXIT(gmCommandNodeSystem::Startup(withGrunt), ::testing::ExitedWithCode(1),
              "object 1 \"CommandNode\", field \"Links\": link 0 is not a command node \\(object 2 "
              "\"CreatureLightGrunt\"\\)");
  dbDatabase& outOfRange =
      LoadDatabase(tsActors::Database(kNodeFields, Node(1, "Default", "NotDefault 32", "Default")));
  EXPECT_EXIT(gmCommandNodeSystem::Startup(outOfRange), ::testing::ExitedWithCode(1), "hint 32 is outside 0 to 31");
}

}  // namespace

namespace {

TEST_F(CommandNodes, ANodeWithoutAHintIsFatal) {
  LoadDictionary(tsActors::Dictionary(tsActors::Type("CommandNode", "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n")));
  dbDatabase& database =
      LoadDatabase(tsActors::Database("\t~CommandNode\n\t{\n\t\t\"Position\"\n\t}\n",
                                      "\t~CommandNode\n\t{\n\t\tObjectId:       6\n\t\tDefault\n\t}\n"));
  EXPECT_EXIT(gmCommandNodeSystem::Startup(database), ::testing::ExitedWithCode(1),
              "object 6 \"CommandNode\", field \"Hint\": a command node needs a hint");
}

}  // namespace
