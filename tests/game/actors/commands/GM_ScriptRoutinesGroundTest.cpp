// The script routines' spatial questions over a level's collision: the height above the ground, putting a
// point on the ground, lines of sight through the scene and past bodies, and trees near a point.
#include "game/enemies/soldiers/GM_CreatureLightGrunt.h"
#include "game/actors/GM_EcoTreeVisitor.h"
#include "game/actors/GM_HeightMapResultHelper.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/environment/eco/ECO_Collection.h"
#include "tests/game/actors/TS_LevelCollision.h"

#include "tests/support/TS_EcoForest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace groundTest {

using tsLevelCollision::LevelCollision;

// Checks the script routines' spatial queries against small collision levels, each built by a
// LevelCollision on the test's stack from strips of named surfaces. The ground tests ask for a
// height, with the details returned through a gmHeightMapResultHelper, and let AdjustToGround move
// a point. The sight tests send lines through panes, walls and boxes owned by creatures. These
// queries share the static plCollisionScene::s_geometryIgnoreMask, so some tests load it with a
// known value first and expect it back afterwards. The tree test likewise installs its own
// ecoCollection as the shared instance and has to take it out again.
const mlVector3D c_z(0, 0, 1);

// The floor, a ramp rising from z 0 at x 20 to z 5 at x 30, and a second floor tile from x 50 on whose
// seam with the first lies at x 50.
std::vector<ts::StripData> Ground() {
  // The ramp's foot is at z 0.01, not 0, which keeps it just clear of the floor; the tolerance of
  // 0.02 takes up the difference. At x 25 the ramp is at 0.01 + 4.99 / 2 = 2.505, so a point at z
  // 4 is 1.495 above it where 1.5 is expected.
  return {ts::FlatStrip(-50, -50, 50, 50, 0, "Floor"), ts::FlatStrip(50, -50, 60, 50, 0, "Floor"),
          ts::Quad({20, -5, 0.01f}, {20, 5, 0.01f}, {30, -5, 5}, {30, 5, 5}, "Ramp")};
}

TEST(ScriptRoutinesGround, HeightAboveGroundOverFlatSlopeAndSeam) {
  LevelCollision level(Ground(), {"Floor", "Ramp"});
  struct Case {
    const char* name;
    mlVector3D point;
    // How far above the point the probe starts. For the point at z -1 an offset of 3 starts it at
    // z 2, above the floor, and the height comes out as -1 - 0 = -1.
    float probeOffset;
    bool found;
    float height;
    // On a miss this is the point's own z, 600 or 2 here, and the returned height is 0. A point
    // resting exactly on the ground gives the same two numbers, so only the found flag tells them
    // apart.
    float ground;
  };
  const Case cases[] = {
      {"2 above the floor", {0, 0, 2}, 0.0f, true, 2.0f, 0.0f},
      {"off-centre, over the seam", {50, 3, 2}, 0.0f, true, 2.0f, 0.0f},
      {"1 below, within the probe", {0, 0, -1}, 3.0f, true, -1.0f, 0.0f},
      {"over the ramp's middle", {25, 1, 4}, 0.0f, true, 1.5f, 2.5f},
      {"nothing within 500 below the probe", {0, 0, 600}, 0.0f, false, 0.0f, 600.0f},
      {"beside the floor", {200, 0, 2}, 4.0f, false, 0.0f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gmHeightMapResultHelper helper;
    const float h = gmScriptRoutines::GetHeightAboveGround(c.point, &helper, c.probeOffset, c_z, 0.0f, false, 0);
    EXPECT_EQ(helper.found, c.found);
    EXPECT_NEAR(h, c.height, 0.02f);
    EXPECT_NEAR(helper.groundHeight, c.ground, 0.02f);
    mlVector3D p = c.point;
    // The expected value comes down to c.found in each case: AdjustToGround has to succeed just
    // where the height query did. The point at 600 fails because 500 downwards ends at z 100,
    // still above the floor.
    EXPECT_EQ(gmScriptRoutines::AdjustToGround(p), c.found || c.point.z > 500.0f ? c.found : false);
    if (c.found && c.probeOffset <= 3.0f) {
      EXPECT_NEAR(p.z, c.ground, 0.02f) << "moved onto the ground";
    } else if (!c.found) {
      // Compared exactly, without a tolerance, since a failed call must not move the point at all.
      EXPECT_EQ(p.z, c.point.z) << "left where it was";
    }
  }
}

// One helper serves three queries in a row, which shows what a miss leaves behind: it writes
// found, groundHeight and movingObject but not surfaceFlags. A caller that reuses a helper has to
// look at found before it reads the flags.
TEST(ScriptRoutinesGround, ANotFoundQueryKeepsTheHelpersOtherFields) {
  LevelCollision level(Ground(), {"Floor", "Ramp"});
  LevelCollision::Flags("Floor", 0x4);
  gmHeightMapResultHelper helper;
  gmScriptRoutines::GetHeightAboveGround(mlVector3D(1, 1, 3), &helper, 4.0f, c_z, 0.0f, false, 0);
  EXPECT_EQ(helper.surfaceFlags, 0x4u);
  EXPECT_EQ(gmScriptRoutines::GetHeightAboveGround(mlVector3D(900, 0, 3), &helper, 4.0f, c_z, 0.0f, false, 0), 0.0f);
  EXPECT_FALSE(helper.found);
  EXPECT_EQ(helper.groundHeight, 3.0f);
  EXPECT_EQ(helper.surfaceFlags, 0x4u) << "kept from the query before";
  // The helper's own address serves only as a pointer that is not null; without it the check below
  // would pass even if the query left the field alone.
  helper.movingObject = reinterpret_cast<plCollisionSceneDynamic_Object*>(&helper);
  gmScriptRoutines::GetHeightAboveGround(mlVector3D(900, 0, 3), &helper, 4.0f, c_z, 0.0f, false, 0);
  EXPECT_EQ(helper.movingObject, nullptr) << "no ground, no moving object kept";
}

TEST(ScriptRoutinesGround, TheDropShipsBodyIsGroundOnlyWhenObjectsAreTested) {
  LevelCollision level(Ground(), {"Floor", "Ramp"});
  LevelCollision::Flags("Floor", 0x4);
  int ship = 0;
  // The box's top is at z 2, so from z 5 the height is 5 - 2 = 3 with objects tested and 5 - 0 = 5
  // without.
  level.AddBox({-2, -2, 1}, {2, 2, 2}, 0x40000, &ship);
  gmHeightMapResultHelper helper;
  EXPECT_NEAR(gmScriptRoutines::GetHeightAboveGround(mlVector3D(0.5f, 0, 5), &helper, 0, c_z, 0, false, 0), 5.0f, 0.02f);
  EXPECT_EQ(helper.surfaceFlags, 0x4u);
  EXPECT_NEAR(gmScriptRoutines::GetHeightAboveGround(mlVector3D(0.5f, 0, 5), &helper, 0, c_z, 0, true, 0), 3.0f, 0.02f);
  EXPECT_TRUE(helper.found);
  EXPECT_NEAR(helper.groundHeight, 2.0f, 0.02f);
  // A hit on the body sets the flags to 0, replacing the floor's 0x4 from the query before, where
  // a miss would have kept them.
  EXPECT_EQ(helper.surfaceFlags, 0u);
  EXPECT_EQ(helper.groundNormal.z, 1.0f);
  EXPECT_NEAR(gmScriptRoutines::GetHeightAboveGround(mlVector3D(10, 0, 5), &helper, 0, c_z, 0, true, 0), 5.0f, 0.02f)
      << "beside the ship";
}

TEST(ScriptRoutinesGround, IgnoredSurfacesAreLookedThroughAndTheMaskIsRestored) {
  LevelCollision level({ts::FlatStrip(-50, -50, 50, 50, 0, "Floor"), ts::FlatStrip(-5, -5, 5, 5, 3, "Canopy")},
                       {"Floor", "Canopy"});
  LevelCollision::Flags("Canopy", 0x40);
  // A value that no query here passes, so a mask left at 0x40 or cleared to 0 would show in the
  // last check.
  plCollisionScene::s_geometryIgnoreMask = 0x7;
  gmHeightMapResultHelper helper;
  EXPECT_NEAR(gmScriptRoutines::GetHeightAboveGround(mlVector3D(0, 0, 5), &helper, 4, c_z, 0, false, 0x40), 5.0f, 0.02f);
  EXPECT_NEAR(gmScriptRoutines::GetHeightAboveGround(mlVector3D(0, 0, 5), &helper, 4, c_z, 0, false, 0), 2.0f, 0.02f);
  mlVector3D p(1, 1, 6);
  EXPECT_TRUE(gmScriptRoutines::AdjustToGround(p, c_z, 1.0f, 0.0f));
  EXPECT_NEAR(p.z, 0.0f, 0.02f) << "the sweep leaves out 0x40 surfaces";
  // The mask has to come back after a miss too, so a call that finds no ground runs before the
  // final check.
  mlVector3D outside(300, 0, 6);
  EXPECT_FALSE(gmScriptRoutines::AdjustToGround(outside, c_z, 1.0f, 0.0f));
  EXPECT_EQ(outside.z, 6.0f);
  EXPECT_EQ(plCollisionScene::s_geometryIgnoreMask, 0x7);
}

// A pane across x = 0 (see-through, flag 0x100), facing both ways, and a wall across x = 10 facing -x.
std::vector<ts::StripData> Walls() {
  // Every quad spans y -4 to 4 and z 0 to 6, so a line at y 9 goes past them all. The pane's
  // second quad has the same corners in another order, which turns its face the other way.
  return {ts::Quad({0, -4, 0}, {0, 4, 0}, {0, -4, 6}, {0, 4, 6}, "Pane"),
          ts::Quad({0, -4, 0}, {0, -4, 6}, {0, 4, 0}, {0, 4, 6}, "Pane"),
          ts::Quad({10, -4, 0}, {10, 4, 0}, {10, -4, 6}, {10, 4, 6}, "Wall")};
}

TEST(ScriptRoutinesSight, SeeThroughSurfacesStopOnlyThePhysicalLine) {
  LevelCollision level(Walls(), {"Pane", "Wall"});
  LevelCollision::Flags("Pane", 0x100);
  plCollisionScene::s_geometryIgnoreMask = 0x40;
  struct Case {
    mlVector3D a, b;
    float radius;
    bool visible, physical;
  };
  const Case cases[] = {
      {{-5, 0, 2}, {5, 0, 2}, 0.0f, true, false},   {{5, 0, 2}, {-5, 1, 3}, 0.0f, true, false},
      {{-5, 0, 2}, {5, 0, 2}, 0.3f, true, false},   {{-5, 0, 2}, {15, 0, 2}, 0.0f, false, false},
      {{-5, 9, 2}, {5, 9, 2}, 0.0f, true, true},    {{2, 0, 2}, {8, 0, 2}, 0.0f, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.a.x) + "," + std::to_string(c.a.y) + " to " + std::to_string(c.b.x) + " r " +
                 std::to_string(c.radius));
    EXPECT_EQ(gmScriptRoutines::LineOfSight_Visible(c.a, c.b, c.radius), c.visible);
    EXPECT_EQ(gmScriptRoutines::LineOfSight_Physical(c.a, c.b, c.radius), c.physical);
    // The plain test has to agree with the physical one: it stops at the pane too, even where the
    // visible test sees through.
    EXPECT_EQ(gmScriptRoutines::TestLineOfSight(c.a, c.b, c.radius), c.physical);
    EXPECT_EQ(plCollisionScene::s_geometryIgnoreMask, 0x40);
  }
}

TEST(ScriptRoutinesSight, BodiesOnTheLineBlockUnlessTheyAreTheTargetsOrTheLookers) {
  LevelCollision level(tsLevelCollision::Floor(), {"Floor"});
  gmCreatureLightGrunt looker(nullptr), target(nullptr);
  int other = 0;
  gmCreatureAI* lookerAI = &looker;
  gmCreatureBase* targetCreature = &target;
  const mlVector3D eye(0, 0, 2), aim(10, 0, 2);
  // The target's body around its aim point, the looker's own round its eye.
  level.AddBox({9, -1, 0}, {11, 1, 4}, 0x1000, targetCreature);
  // The owner goes in as a gmCreatureBase pointer, the same form as the target's. Pointers to
  // different bases of one object may hold different addresses, so another form might not be
  // recognised as the looker.
  level.AddBox({-1, -1, 0}, {1, 1, 4}, 0x1000, static_cast<gmCreatureBase*>(lookerAI));
  EXPECT_TRUE(gmScriptRoutines::TestCreatureLOSToTarget(eye, aim, lookerAI, targetCreature, 0.0f, false));
  EXPECT_FALSE(gmScriptRoutines::TestLineOfSight(eye, aim, 0.0f)) << "the plain test stops at any body";
  // Something else of a blocking type in between.
  level.AddBox({4, -1, 0}, {5, 1, 4}, 0x10000, &other);
  // This box spans x 4 to 5 across the line and belongs to neither creature, so nothing excuses
  // it. The line of the last check runs at y 5, outside the y -1 to 1 of every box here.
  EXPECT_FALSE(gmScriptRoutines::TestCreatureLOSToTarget(eye, aim, lookerAI, targetCreature, 0.0f, false));
  // A body of a type that does not block sight.
  EXPECT_TRUE(gmScriptRoutines::TestCreatureLOSToTarget(eye + mlVector3D(0, 5, 0), aim + mlVector3D(0, 5, 0), lookerAI,
                                                        targetCreature, 0.0f, false));
}

TEST(ScriptRoutinesSight, AWallBeforeTheTargetBlocksItsLineOfSight) {
  LevelCollision level(Walls(), {"Pane", "Wall"});
  LevelCollision::Flags("Pane", 0x100);
  gmCreatureLightGrunt target(nullptr);
  gmCreatureBase* targetCreature = &target;
  level.AddBox({11, -1, 0}, {13, 1, 4}, 0x1000, targetCreature);
  // The line meets the wall at x 10 before the target's box begins at x 11. Only the target's own
  // body is excused, and the wall lacks the 0x100 flag, so ignoring see-through surfaces does not
  // open the way.
  EXPECT_FALSE(gmScriptRoutines::TestCreatureLOSToTarget({5, 0, 2}, {12, 0, 2}, nullptr, targetCreature, 0.0f, true));
  EXPECT_FALSE(gmScriptRoutines::TestCreatureLOSToTarget({-5, 0, 2}, {5, 0, 2}, nullptr, nullptr, 0.0f, false));
  EXPECT_TRUE(gmScriptRoutines::TestCreatureLOSToTarget({-5, 0, 2}, {5, 0, 2}, nullptr, nullptr, 0.0f, true))
      << "through the pane when see-through surfaces are ignored";
  // This test never sets the mask, while others here load the same static with 0x7 and 0x40, so it
  // counts on starting from 0.
  EXPECT_EQ(plCollisionScene::s_geometryIgnoreMask, 0);
}

TEST(ScriptRoutinesTrees, TheLastTreeVisitedGivesTheTopAndNoEcosystemForgetsIt) {
  auto collection = std::make_unique<ecoCollection>();
  tsEcoQueriedType(*collection, 2);
  // A type 10 tall at scale 1.
  collection->GetType(2).meshBox.Set(mlVector3D(-1, -1, 0), mlVector3D(1, 1, 10));
  tsPlantForest(*collection->GetQuadtree(), {tsEcoTree(mlVector3D(3, 0, 1), 2, 0.5f), tsEcoTree(mlVector3D(40, 0, 0), 2, 1.0f)});
  ecoCollection::s_instance = collection.get();
  float top = -1.0f;
  EXPECT_TRUE(gmScriptRoutines::IsPointNearTree(mlVector3D(0, 0, 0), top, 5.0f));
  EXPECT_FLOAT_EQ(top, 6.0f) << "1 + 0.5 x 10";
  // The trees stand at x 3 and x 40, so from x 20 they are 17 and 20 away, both beyond the radius
  // of 5. A miss writes 0 over the earlier top of 6.
  EXPECT_FALSE(gmScriptRoutines::IsPointNearTree(mlVector3D(20, 0, 0), top, 5.0f));
  EXPECT_EQ(top, 0.0f);
  // Finds the tree once more so that the visitor's static flag is set again; otherwise the last
  // check could not show that a call without an ecosystem clears it.
  EXPECT_TRUE(gmScriptRoutines::IsPointNearTree(mlVector3D(0, 0, 0), top, 5.0f));
  // Also needed for cleanup: the collection dies with this test, and the static pointer must not
  // outlive it.
  ecoCollection::s_instance = nullptr;
  top = -1.0f;
  EXPECT_FALSE(gmScriptRoutines::IsPointNearTree(mlVector3D(0, 0, 0), top, 5.0f));
  EXPECT_EQ(top, 0.0f);
  EXPECT_FALSE(gmEcoTreeVisitor::s_isNearTree);
}

// The query point is away from the origin so that handing it back unchanged would fail. A caller
// cannot tell this result from a player standing at the origin.
TEST(ScriptRoutinesPlayers, NoPlayerGivesTheZeroVector) {
  const mlVector3D p = gmScriptRoutines::ClosestPlayerPosition(mlVector3D(5, 5, 5));
  EXPECT_EQ(p.x, 0.0f);
  EXPECT_EQ(p.y, 0.0f);
  EXPECT_EQ(p.z, 0.0f);
}

}  // namespace groundTest
