// Cover points, combat zones and boss nodes: stepping along a row or round a loop, who may hold a point,
// the cover file read back from the tool's bytes and refused when damaged, which groups a zone holds, the
// fall-back rules, the choice of the active zone as the player moves, and the boss nodes by type and range.
#include "files/data/DB_Database.h"
#include "files/data/DB_FloatData.h"
#include "files/data/DB_LongData.h"
#include "files/data/DB_Object.h"
#include "files/data/DB_VectorData.h"
#include "game/actors/spawning/GM_CreatureMorgue.h"
#include "game/actors/GM_CreatureSystem_Testing.h"
#include "game/ai/goals/GM_BossNodeManager.h"
#include "game/ai/goals/GM_CombatZoneManager.h"
#include "game/ai/goals/GM_CoverPointManager.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "tests/game/ai/TS_AICreature.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/coverpoints/TL_CoverPoints.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace coverZonesTest {

// Points lie one unit apart along x, so a member's index is also its x. Any flags but 0 give the
// points the loop type.
gmCoverPointGroup Group(int flags, int points) {
  gmCoverPointGroup group;
  group.SetIDAndFlags(1, flags);
  for (int i = 0; i < points; ++i)
    group.AddPoint(gmCoverPoint(flags != 0 ? gmCoverPoint::c_typeLoop : gmCoverPoint::c_typeRow,
                                mlVector3D(static_cast<float>(i), 0.0f, 0.0f), 0, i));
  return group;
}

struct StepCase {
  int flags;
  int index;
  int offset;
  int expected;
};

TEST(CoverPointGroup, RowsStopAtTheirEndsAndLoopsWrapOneStep) {
  // A row clamps: from member 0 a step of 9 stops at 3. A loop of four wraps: from 3 one forward
  // is 0, and from 0 one back is 3. Flags 5 and 1 both behave as loops.
  const StepCase cases[] = {
      {0, 3, 1, 3}, {0, 0, -1, 0}, {0, 1, 1, 2}, {0, 0, 9, 3},  {0, 3, -9, 0},
      {5, 3, 1, 0}, {5, 0, -1, 3}, {5, 1, 1, 2}, {1, 2, -1, 1},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.flags) + ": " + std::to_string(c.index) + " " + std::to_string(c.offset));
    gmCoverPointGroup group = Group(c.flags, 4);
    EXPECT_EQ(group.GetMemberFromOffset(c.index, c.offset)->GetMemberIndex(), c.expected);
  }
  // An empty group has no type and returns null even for offset 0, so callers have to check the
  // result.
  EXPECT_EQ(Group(0, 0).GetType(), gmCoverPoint::c_typeNone);
  EXPECT_EQ(Group(0, 0).GetMemberFromOffset(0, 0), nullptr);
}

// The cases fit a limit of all points but one held by others: one of two is too many, two of four
// are not, three of four are. A group of a single point is exempt, or one holder would close it
// for everybody.
TEST(CoverPointGroup, TooManyUsersCountsOnlyOthersAndSmallGroupsNeverFill) {
  tsAI::Thinker me, other;
  gmCoverPointGroup one = Group(0, 1);
  one.GetPoints()[0].Allocate(&other);
  EXPECT_FALSE(one.HasTooManyUsers(&me));
  gmCoverPointGroup two = Group(0, 2);
  two.GetPoints()[0].Allocate(&other);
  EXPECT_TRUE(two.HasTooManyUsers(&me));
  EXPECT_FALSE(two.HasTooManyUsers(&other)) << "its own point never counts";
  gmCoverPointGroup four = Group(1, 4);
  four.GetPoints()[0].Allocate(&other);
  four.GetPoints()[1].Allocate(&other);
  // The asker's own hold makes three of four taken, yet only the other two count against it.
  four.GetPoints()[2].Allocate(&me);
  EXPECT_FALSE(four.HasTooManyUsers(&me));
  four.GetPoints()[3].Allocate(&other);
  EXPECT_TRUE(four.HasTooManyUsers(&me));
}

TEST(CoverPoint, AllocationStaysWithItsHolderAndCoverIsHorizontal) {
  tsAI::Thinker me, other;
  gmCoverPoint point(gmCoverPoint::c_typeRow, mlVector3D(1.0f, 2.0f, 0.0f), 0, 0);
  point.Allocate(&other);
  // A second Allocate is ignored rather than taking the point over, and Release works only for the
  // holder. A creature must therefore read back CurrentlyAllocatedTo to know whether it got the
  // point.
  point.Allocate(&me);
  EXPECT_EQ(point.CurrentlyAllocatedTo(), &other);
  point.Release(&me);
  EXPECT_EQ(point.CurrentlyAllocatedTo(), &other);
  point.Release(&other);
  EXPECT_EQ(point.CurrentlyAllocatedTo(), nullptr);
  const mlVector3D threat(50.0f, 50.0f, 0.0f);
  // Height is ignored: 5 units up but 0.2 aside still counts. The horizontal limit is 0.25 and
  // excludes itself, so 0.2499 is covered and 0.25 is not.
  EXPECT_TRUE(point.ProvidesCoverAt(threat, mlVector3D(1.2f, 2.0f, 5.0f)));
  EXPECT_TRUE(point.ProvidesCoverAt(threat, mlVector3D(1.0f, 2.2499f, 0.0f)));
  EXPECT_FALSE(point.ProvidesCoverAt(threat, mlVector3D(1.0f, 2.25f, 0.0f)));
  EXPECT_FALSE(gmCoverPoint().ProvidesCoverAt(threat, mlVector3DZero)) << "a point of no type";
}

class CoverFile : public ::testing::Test {
 protected:
  // The manager is static, so its groups would otherwise remain for the next test.
  void TearDown() override { gmCoverPointManager::Shutdown(); }
  // Two groups that differ in everything the tests read back: id 4 as a row of two points, and id
  // 9 with flags 5 as a loop of one. The line starting with # is a comment to the parser.
  std::vector<tl::CoverPointGroup> Sample() {
    std::vector<tl::CoverPointGroup> groups;
    std::string error;
    EXPECT_TRUE(
        tl::ParseCoverPoints("group 4 0\npoint 1 2 3\npoint 4 5 6\n# a loop\ngroup 9 5\npoint 7 8 9\n", groups, error))
        << error;
    return groups;
  }
  // Writes the bytes under the temporary root and starts the manager with the same relative path,
  // which is also the name the fatal messages must quote.
  void Load(const std::string& bytes) {
    m_root.Write("cover/coverpoints.gbin", bytes);
    gmCoverPointManager::StartupFromFile("cover/coverpoints.gbin");
  }
  tsTempDataRoot m_root;
};

TEST_F(CoverFile, TheToolsBytesReadBackGroupByGroup) {
  Load(tl::WriteCoverPoints(Sample(), true));
  ASSERT_EQ(gmCoverPointManager::GetGroupCount(), 2);
  const gmCoverPointGroup* row = gmCoverPointManager::GetGroup(0);
  const gmCoverPointGroup* loop = gmCoverPointManager::GetGroup(1);
  EXPECT_EQ(row->GetID(), 4);
  EXPECT_EQ(row->GetType(), gmCoverPoint::c_typeRow);
  ASSERT_EQ(row->GetPoints().size(), 2u);
  EXPECT_EQ(row->GetPoints()[1].GetPosition().y, 5.0f);
  // The group index is the group's position in the file, 0 or 1, and not its id, 4 or 9.
  EXPECT_EQ(row->GetPoints()[1].GetGroupIndex(), 0);
  EXPECT_EQ(row->GetPoints()[1].GetMemberIndex(), 1);
  EXPECT_EQ(loop->GetID(), 9);
  EXPECT_EQ(loop->GetFlags(), 5);
  EXPECT_EQ(loop->GetType(), gmCoverPoint::c_typeLoop);
  EXPECT_EQ(loop->GetPoints()[0].GetGroupIndex(), 1);
  // An index past the end or below zero returns null instead of reading outside the list.
  EXPECT_EQ(gmCoverPointManager::GetGroup(2), nullptr);
  EXPECT_EQ(gmCoverPointManager::GetGroup(-1), nullptr);
}

TEST_F(CoverFile, NoFileNoCoverPoints) {
  // A level without the file is valid: the manager counts as started and simply has no groups.
  gmCoverPointManager::StartupFromFile("cover/none.gbin");
  EXPECT_TRUE(gmCoverPointManager::IsStarted());
  EXPECT_EQ(gmCoverPointManager::GetGroupCount(), 0);
}

TEST_F(CoverFile, AnotherVersionIsFatal) {
  // The exit happens in a child process, so the test survives it and nothing is loaded in this
  // one.
  EXPECT_EXIT(Load(tl::WriteCoverPoints(Sample(), true, 2)), ::testing::ExitedWithCode(1), "Generic fatal error");
}

TEST_F(CoverFile, CountsBelowZeroOrBeyondTheDataAreFatalNamingTheFile) {
  std::vector<tl::CoverPointGroup> groups = Sample();
  const std::string good = tl::WriteCoverPoints(groups, true);
  // The point count of the first group is the int before its "PointArray" block: patch it in the bytes.
  const std::string marker = "PointArray";
  const std::size_t at = good.find(marker);
  ASSERT_NE(at, std::string::npos);
  struct Case {
    int count;
    const char* what;
  };
  for (const Case c : {Case{-1, "point count of -1"}, Case{1000000, "point count of 1000000"}}) {
    SCOPED_TRACE(c.count);
    std::string bad = good;
    // Four bytes before the block header sits the count (after ID and Flags).
    std::size_t count = bad.rfind(std::string("\x02\x00\x00\x00", 4), at);
    // Searching backwards from the first block name finds the nearest int 2, the first group's
    // point count. Searching forwards could stop at the file's group count, which is also 2.
    ASSERT_NE(count, std::string::npos);
    const unsigned v = static_cast<unsigned>(c.count);
    // Writes the count lowest byte first, as the file stores it; -1 becomes four bytes of FF.
    for (int i = 0; i < 4; ++i) bad[count + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    EXPECT_EXIT(Load(bad), ::testing::ExitedWithCode(1), std::string("Bad data in cover/coverpoints.gbin.*") + c.what);
  }
  // A group count far beyond the file.
  std::vector<tl::CoverPointGroup> many(3);
  std::string bytes = tl::WriteCoverPoints(many, true);
  const std::size_t groupCount = bytes.find(std::string("\x03\x00\x00\x00", 4));
  ASSERT_NE(groupCount, std::string::npos);
  // Changes the highest byte of the count 3, which makes it 0x10000003, over 268 million groups.
  bytes[groupCount + 3] = 0x10;
  EXPECT_EXIT(Load(bytes), ::testing::ExitedWithCode(1), "Bad data in cover/coverpoints.gbin.*group count");
}

// Builds a minimal zone with id, position and trigger type. A field name adds an integer under
// that label, which is how a test gives the zone a field of the wrong type.
std::unique_ptr<dbObject> ZoneObject(std::uint16_t id, const char* field = nullptr) {
  auto object = std::make_unique<dbObject>();
  object->SetTypeName("CombatZone");
  object->SetId(id);
  auto* position = new dbVectorData;
  position->SetLabel("Position");
  position->SetDataVector(mlVector3D(1, 2, 3));
  object->AddData(position);
  if (field != nullptr) {
    auto* wrong = new dbLongData;
    wrong->SetLabel(field);
    wrong->SetDataLong(4);
    object->AddData(wrong);
  }
  auto* type = new dbLongData;
  type->SetLabel("TriggerType");
  type->SetDataLong(1);
  object->AddData(type);
  return object;
}

TEST(CombatZone, ObjectFieldsAndTheirDefaults) {
  auto object = ZoneObject(12);
  gmCombatZone zone(object.get());
  EXPECT_EQ(zone.m_position.y, 2.0f);
  EXPECT_EQ(zone.m_id, 12);
  EXPECT_EQ(zone.m_triggerType, 1);
  // The object has no radius, activation or next zones, so these are the constructor's defaults.
  // An object that lacks a field is accepted, unlike one whose field has another type.
  EXPECT_EQ(zone.m_radius, 0.0f);
  EXPECT_EQ(zone.m_activation, 2);
  EXPECT_EQ(zone.m_nextZoneIDs[0], -1);
  gmCombatZone none(nullptr);
  EXPECT_EQ(none.m_id, -1);
  EXPECT_EQ(none.m_triggerType, 3);
  // The value holds the game time at which the zone was left by a fall-back. -10000 lies so far
  // back that the 60 s ban on returning is already over when the clock starts at 0.
  EXPECT_EQ(none.m_timeLeft, -10000.0f);
}

TEST(CombatZone, AFieldOfAnotherTypeIsFatalNamingObjectAndField) {
  // Radius is added as an integer here, which the zone refuses.
  auto object = ZoneObject(12, "Radius");
  EXPECT_EXIT(gmCombatZone zone(object.get()), ::testing::ExitedWithCode(1), "CombatZone object 12: field \"Radius\"");
}

TEST(CombatZone, ZonesWithoutANavigationMapAreFatal) {
  // The database is built inside the statement, so it exists only in the child process that is
  // expected to exit.
  EXPECT_EXIT(
      {
        dbDatabase database;
        database.AddObject(ZoneObject(3).release());
        gmCombatZoneManager::Startup(&database);
      },
      ::testing::ExitedWithCode(1), "Generic fatal error");
}

class Zones : public ::testing::Test {
 protected:
  // Starts both managers without a database, so each test adds its own zones and nodes. The morgue
  // is the fixture's own member, put in place of the global instance.
  void SetUp() override {
    gmCombatZoneManager::Startup(nullptr);
    gmBossNodeManager::Startup(nullptr);
    gmCreatureMorgue::s_instance = &m_morgue;
    auto player = std::make_unique<gmMorphonCreature>(nullptr);
    // The raw pointer is taken before the move; afterwards the player manager owns the creature
    // and the pointer is valid only until Clear.
    m_player = player.get();
    gmPlayerManager::SetPlayer(std::move(player));
  }
  void TearDown() override {
    gmPlayerManager::Clear();
    // The global pointer must not outlive the fixture's morgue.
    gmCreatureMorgue::s_instance = nullptr;
    gmBossNodeManager::Shutdown();
    gmCombatZoneManager::Shutdown();
    gmCoverPointManager::Shutdown();
    gmCreatureSystemTesting::SetCreatureGameTime(0.0f);
  }
  // Cover points from the tool's text, read as a level reads them.
  void Cover(const std::string& text) {
    std::vector<tl::CoverPointGroup> groups;
    std::string error;
    ASSERT_TRUE(tl::ParseCoverPoints(text, groups, error)) << error;
    m_root.Write("cover/coverpoints.gbin", tl::WriteCoverPoints(groups, true));
    gmCoverPointManager::StartupFromFile("cover/coverpoints.gbin");
  }
  // The zone list may move as it grows: take references once every zone is added.
  gmCombatZone& AddZone(int id, const mlVector3D& at, float radius, int activation = 1) {
    gmCombatZone zone(nullptr);
    zone.m_id = id;
    zone.m_position = at;
    zone.m_radius = radius;
    zone.m_activation = activation;
    // The groups are looked up once, at this moment, so Cover must be called before AddZone or the
    // zone holds none.
    zone.IdentifyCoverPointGroups();
    gmCombatZoneManager::GetZones()->push_back(zone);
    return gmCombatZoneManager::GetZones()->back();
  }
  gmCombatZone& Zone(int i) { return (*gmCombatZoneManager::GetZones())[static_cast<std::size_t>(i)]; }
  void At(float time) { gmCreatureSystemTesting::SetCreatureGameTime(time); }
  // The death is recorded at the clock's current time, and the clock stays there afterwards. Tests
  // that go on must set the time again with At.
  void Die(float time) {
    At(time);
    m_morgue.Add(0);
  }
  tsTempDataRoot m_root;
  gmCreatureMorgue m_morgue;
  gmMorphonCreature* m_player = nullptr;
};

TEST_F(Zones, AGroupExactlyOnTheRadiusIsNotInTheZone) {
  // The first group's nearest point is exactly 10 away and stays outside, while 9.99 is inside;
  // the limit is exclusive.
  Cover("group 1 0\npoint 10 0 0\npoint 30 0 0\ngroup 2 1\npoint 0 9.99 0\ngroup 3 0\n");
  gmCombatZone& zone = AddZone(1, mlVector3DZero, 10.0f);
  ASSERT_EQ(zone.m_groups.size(), 1u) << "the empty group never qualifies";
  EXPECT_EQ(zone.m_groups[0]->GetID(), 2);
}

struct FallBackCase {
  int type;
  float value;
  int engaged;
  // With -1 the check before the final death is left out.
  int deathsBefore;  // deaths that do not yet make it fall back; one more does
};

TEST_F(Zones, FallBackRulesBySurvivorShareAndCasualtyCount) {
  // Type 1 compares the share of survivors: of 8 engaged, 6 deaths leave 0.25, which is not below
  // 0.25, and the seventh falls back. Type 2 counts deaths, and 2.9 acts as 2: one death is too
  // few, the second is enough. With type 1 and a value of 0, four of four dead is still not below
  // zero, so it takes a fifth.
  const FallBackCase cases[] = {{1, 0.25f, 8, 6}, {2, 2.9f, 8, 1}, {1, 0.0f, 4, 4}, {2, 0.0f, 3, -1}};
  for (const FallBackCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.value));
    m_morgue = gmCreatureMorgue();
    // The old zone goes before the new one is added, so index 0 and the reference below mean this
    // case's zone.
    gmCombatZoneManager::GetZones()->clear();
    gmCombatZone& zone = AddZone(1, mlVector3DZero, 10.0f);
    zone.m_triggerType = c.type;
    zone.m_triggerValue = c.value;
    // The zone is made active at time 10, which becomes its start; only deaths from then on count
    // towards the fall-back.
    At(10.0f);
    gmCombatZoneManager::SetActiveZone(&zone);
    gmCombatZoneManager::SetEngagedCount(c.engaged);
    Die(5.0f);  // before the zone's start: never counted
    for (int i = 0; i < c.deathsBefore; ++i) Die(11.0f + static_cast<float>(i));
    At(30.0f);
    EXPECT_FALSE(c.deathsBefore >= 0 && gmCombatZoneManager::ShouldWeFallBack());
    Die(25.0f);
    // Die moved the clock back to 25, so it is set to 30 again before asking.
    At(30.0f);
    EXPECT_TRUE(gmCombatZoneManager::ShouldWeFallBack());
  }
  // The default rule never falls back.
  Zone(0).m_triggerType = 3;
  EXPECT_FALSE(gmCombatZoneManager::ShouldWeFallBack());
}

TEST_F(Zones, ThePlayerMovingNearerAnotherZoneSwitchesInOneFrame) {
  AddZone(1, mlVector3D(0, 0, 0), 5.0f);
  AddZone(2, mlVector3D(20, 0, 0), 5.0f);
  gmCombatZone& a = Zone(0);
  m_player->Teleport(mlVector3D(2, 0, 0));
  At(1.0f);
  gmCombatZoneManager::Update(0.1f);
  ASSERT_EQ(gmCombatZoneManager::GetActiveZone(), &a);
  EXPECT_EQ(gmCombatZoneManager::GetZoneStartTime(), 1.0f);
  // At x = 11 the player is 11 from the first zone and 9 from the second, outside both radii of 5.
  // Being nearer decides the switch, not standing within a radius.
  m_player->Teleport(mlVector3D(11, 0, 0));
  At(2.0f);
  gmCombatZoneManager::Update(0.1f);
  EXPECT_EQ(gmCombatZoneManager::GetActiveZone(), &Zone(1));
  // The old zone is dropped before the new one is chosen, though both happen in one update. Only a
  // fall-back records the distance between two zones.
  EXPECT_EQ(gmCombatZoneManager::GetTransitionDistance(), 0.0f) << "no zone was active at the switch";
  EXPECT_EQ(a.m_timeLeft, -10000.0f) << "left by moving away, not by a fall-back";
}

TEST_F(Zones, DefendersFallBackToTheNextZoneWhichTheLeftOneCannotReplaceForAMinute) {
  Cover("group 1 0\npoint 1 0 0\ngroup 2 0\npoint 21 0 0\n");
  AddZone(1, mlVector3D(0, 0, 0), 5.0f);
  AddZone(2, mlVector3D(20, 0, 0), 5.0f);
  gmCombatZone& a = Zone(0);
  gmCombatZone& b = Zone(1);
  a.m_nextZoneIDs[0] = 99;  // names no zone: skipped
  a.m_nextZoneIDs[1] = 2;
  a.m_triggerType = 2;
  // Type 2 with a value of 1 makes a single death enough.
  a.m_triggerValue = 1.0f;
  m_player->Teleport(mlVector3D(1, 0, 0));
  At(1.0f);
  gmCombatZoneManager::Update(0.1f);
  ASSERT_EQ(gmCombatZoneManager::GetActiveZone(), &a);
  Die(2.0f);
  gmCombatZoneManager::SetPressure(2.0f);
  At(3.0f);
  // A step of 0 s keeps time out of the pressure, so only the events since the last update change
  // it.
  gmCombatZoneManager::Update(0.0f);
  EXPECT_EQ(gmCombatZoneManager::GetActiveZone(), &b);
  // The distance between the two zones' positions, recorded because the first gave way to the
  // second directly.
  EXPECT_EQ(gmCombatZoneManager::GetTransitionDistance(), 20.0f);
  // The stamp is the game time of leaving, and the ban on returning counts from it.
  EXPECT_EQ(a.m_timeLeft, 3.0f);
  // The pressure had risen to 5 (the morgue's factor is at least 1): the bonus goes to B's group only.
  const float pressure = gmCombatZoneManager::GetPressure();
  // The bonus is five times the pressure plus the transition distance of 20; a pressure of 5 gives
  // 45. The pressure is read back rather than written in, since the morgue's factor may raise it
  // further.
  EXPECT_FLOAT_EQ(gmCoverPointManager::GetGroup(1)->GetZoneBonus(), 5.0f * pressure + 20.0f);
  EXPECT_EQ(gmCoverPointManager::GetGroup(0)->GetZoneBonus(), 0.0f);
  // The player stays by A, yet A is no candidate for 60 seconds.
  At(62.0f);
  // The zone was left at 3, so at 62 only 59 s have passed and it stays barred; at 63.5 it is 60.5
  // s. The player is nearer to it throughout, so the ban alone keeps the other zone active.
  gmCombatZoneManager::Update(0.0f);
  EXPECT_EQ(gmCombatZoneManager::GetActiveZone(), &b);
  At(63.5f);
  gmCombatZoneManager::Update(0.0f);
  EXPECT_EQ(gmCombatZoneManager::GetActiveZone(), &a);
}

TEST_F(Zones, AZoneWithNowhereToFallBackIsClearedWhenAllItsEngagedHaveDied) {
  gmCombatZone& a = AddZone(1, mlVector3D(0, 0, 0), 5.0f);
  a.m_triggerType = 2;
  a.m_triggerValue = 1.0f;
  m_player->Teleport(mlVector3D(1, 0, 0));
  At(1.0f);
  gmCombatZoneManager::Update(0.1f);
  // Set once the zone is active. With two engaged, the first death meets the trigger and the
  // second leaves nobody.
  gmCombatZoneManager::SetEngagedCount(2);
  Die(2.0f);
  At(3.0f);
  gmCombatZoneManager::Update(0.0f);
  EXPECT_EQ(gmCombatZoneManager::GetActiveZone(), &a) << "falls back, but has nowhere to go";
  Die(4.0f);
  At(5.0f);
  gmCombatZoneManager::Update(0.0f);
  // Only the death of all engaged clears a zone without a successor, and its start time returns to
  // 0 with it.
  EXPECT_EQ(gmCombatZoneManager::GetActiveZone(), nullptr);
  EXPECT_EQ(gmCombatZoneManager::GetZoneStartTime(), 0.0f);
}

TEST_F(Zones, WithoutACandidateNothingChanges) {
  gmCombatZoneManager::Update(0.1f);
  EXPECT_EQ(gmCombatZoneManager::GetPressure(), 0.0f) << "no zones: not even the pressure moves";
  AddZone(1, mlVector3D(0, 0, 0), 5.0f, 2);
  // The player stands well inside the radius, so it is the activation value that keeps the zone
  // from being chosen.
  m_player->Teleport(mlVector3D(1, 0, 0));
  gmCombatZoneManager::Update(0.1f);
  EXPECT_EQ(gmCombatZoneManager::GetActiveZone(), nullptr) << "activation 2 has no rule";
  // Once a zone exists the pressure rises even though none is active; with no zones at all the
  // update stops before that.
  EXPECT_FLOAT_EQ(gmCombatZoneManager::GetPressure(), 5.0f);
}

TEST_F(Zones, BossNodesByTypeInOrderAndByTheirOwnRadius) {
  std::vector<gmBossNode>& nodes = *gmBossNodeManager::GetNodes();
  for (const auto& [x, type] : std::vector<std::pair<float, int>>{{0, 1}, {10, 2}, {20, 1}, {30, 1}}) {
    gmBossNode node(nullptr);
    node.m_position = mlVector3D(x, 0, 0);
    node.m_radius = 3.0f;
    node.m_type = static_cast<gmBossNodeType>(type);
    nodes.push_back(node);
  }
  // The search starts after the given node, or at the beginning for null, and skips other types:
  // from node 0 it passes node 1 and returns node 2. It does not wrap, so nothing follows the last
  // one.
  EXPECT_EQ(gmBossNodeManager::GetNextBossNode(BOSSNODE_TYPE_1, nullptr), &nodes[0]);
  EXPECT_EQ(gmBossNodeManager::GetNextBossNode(BOSSNODE_TYPE_1, &nodes[0]), &nodes[2]);
  EXPECT_EQ(gmBossNodeManager::GetNextBossNode(BOSSNODE_TYPE_1, &nodes[3]), nullptr);
  EXPECT_EQ(gmBossNodeManager::GetNextBossNode(BOSSNODE_TYPE_3, nullptr), nullptr);
  gmBossNode stranger(nullptr);
  // A node outside the list has no position to continue from, so the result is null and not the
  // first match.
  EXPECT_EQ(gmBossNodeManager::GetNextBossNode(BOSSNODE_TYPE_1, &stranger), nullptr);
  EXPECT_EQ(stranger.m_type, BOSSNODE_TYPE_NONE);
  m_player->Teleport(mlVector3D(23, 0, 0));
  // The player at 23 is 3 from the node at 20, equal to its radius, and that counts as in range.
  // This limit includes itself, unlike a zone's radius for cover groups.
  EXPECT_EQ(gmBossNodeManager::GetNextBossNodeWithinRange(m_player, BOSSNODE_TYPE_1, nullptr), &nodes[2])
      << "exactly on its radius";
  m_player->Teleport(mlVector3D(23.01f, 0, 0));
  EXPECT_EQ(gmBossNodeManager::GetNextBossNodeWithinRange(m_player, BOSSNODE_TYPE_1, nullptr), nullptr);
}

}  // namespace coverZonesTest
