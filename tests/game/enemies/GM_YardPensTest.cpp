// The yard's pens as the disc tools make their navigation map and cover points from data/: the centre, the row
// of soldiers and the pickups' rows stay open ground; the boxes, the crate, the tower, the wall and the ledge are
// cut out of it; the north ramp and the east hill are each a sector of their own, entered over the foot and left
// by a jump off the top to the ground beyond; the cover points loop round the boxes on open ground.
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindPortalBase.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "sound/game/GM_EventSystem.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tools/coverpoints/TL_CoverPoints.h"
#include "tools/pathfinder/TL_PathfinderMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

class YardPens : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* source = std::getenv("ROBOTS_SOURCE_DIR");
    if (source == nullptr) GTEST_SKIP() << "no source folder";
    gmEventSystem::Startup();
    std::string error;
    map = tl::BuildLevelPathfinderMap(std::string(source) + "/data", "Yard", error);
    ASSERT_EQ(error, "");
    ASSERT_NE(map, nullptr);
  }
  void TearDown() override {
    map.reset();
    gmEventSystem::Shutdown();
  }

  // The sector under (x, y) at height z, null off the map.
  gmPathfindSector* At(float x, float y, float z = 0.0f) const {
    return map->GetSector(mlVector3D(x, y, z), nullptr, 0);
  }

  std::vector<gmPathfindPortalBase*> Portals(int type) const {
    std::vector<gmPathfindPortalBase*> portals;
    for (const auto& p : map->GetPortals())
      if (p->GetType() == type) portals.push_back(p.get());
    return portals;
  }

  std::unique_ptr<gmPathfinderMap> map;
};

TEST_F(YardPens, TheCentreTheRowAndThePickupRowsStayOpenGround) {
  struct Point {
    float x, y;
  };
  std::vector<Point> open = {{0, 0}, {10, -2}, {12, 0}, {14, 2}, {17, 0}, {-14, 0}, {30, 0}, {50, 0}};
  for (const float y : {5.0f, -5.0f, -10.0f})
    for (float x = 0.0f; x >= -20.0f; x -= 2.5f) open.push_back({x, y});
  for (const Point& p : open) {
    const gmPathfindSector* sector = At(p.x, p.y);
    ASSERT_NE(sector, nullptr) << p.x << " " << p.y;
    EXPECT_FALSE(sector->IsFlagSet(gmPathfindSector::SECTOR_FLAG_CONVEX_POLY)) << p.x << " " << p.y << " is ground";
  }
  // Nothing stands between the robot and the row, or on the walk west along the pickups.
  EXPECT_TRUE(map->PsuedoLineOfSight(mlVector3D(0, 0, 0), mlVector3D(17, 0, 0)));
  EXPECT_TRUE(map->PsuedoLineOfSight(mlVector3D(0, 5, 0), mlVector3D(-20, 5, 0)));
}

TEST_F(YardPens, TheBoxesCrateTowerWallAndLedgeAreCutOutOfTheGroundWithAMargin) {
  const struct {
    const char* what;
    float x, y;
  } kBlocked[] = {
      {"box 1", -36, -24},
      {"box 2", -31, -24},
      {"box 3", -26, -24},
      {"box 4, by its edge", -19.6f, -24},
      {"the crate", -28.5f, -29},
      {"the tower", -40, 28},
      {"the tower's corner", -38.2f, 29.8f},
      {"the wall's west end", -11.8f, -40},
      {"the wall's middle", 0, -38.4f},
      {"the wall's east end", 11.8f, -41.8f},
      {"the ledge", 3.5f, 30.5f},
  };
  for (const auto& b : kBlocked) EXPECT_EQ(At(b.x, b.y), nullptr) << b.what;
  // Just beyond the margin the ground is open again.
  const struct {
    const char* what;
    float x, y;
  } kOpen[] = {{"between boxes 1 and 2", -33.5f, -24}, {"north of the boxes", -31, -22.3f},
               {"east of the tower", -37.3f, 28},      {"north of the wall", 0, -37.3f},
               {"south of the wall", 0, -42.7f},       {"west of the wall", -12.7f, -40}};
  for (const auto& o : kOpen) EXPECT_NE(At(o.x, o.y), nullptr) << o.what;
  EXPECT_FALSE(map->PsuedoLineOfSight(mlVector3D(0, -30, 0), mlVector3D(0, -50, 0))) << "through the wall";
}

// The north ramp climbs 3 from y = 24 to 32, the east hill 4 from x = 28 to 44: each a polygon sector, a foot
// portal from the ground below it and a jump portal off its top onto the ground beyond, landing a hair above it.
TEST_F(YardPens, TheRampAndTheHillAreEachASectorEnteredAtTheFootAndLeftByAJumpOffTheTop) {
  const struct {
    const char* what;
    float x, y, z;           // a point on it
    float height;            // its top's height
    float beyondX, beyondY;  // where its jump lands
  } kSlopes[] = {{"north ramp", 0, 28, 1.5f, 3, 0, 32.6f}, {"east hill", 36, -36, 2, 4, 44.6f, -36}};
  const std::vector<gmPathfindPortalBase*> feet = Portals(gmPathfindPortalBase::Type_NonAligned);
  const std::vector<gmPathfindPortalBase*> jumps = Portals(gmPathfindPortalBase::Type_Jump);
  ASSERT_EQ(feet.size(), 2u);
  ASSERT_EQ(jumps.size(), 2u);
  for (const auto& s : kSlopes) {
    gmPathfindSector* slope = At(s.x, s.y, s.z);
    ASSERT_NE(slope, nullptr) << s.what;
    EXPECT_TRUE(slope->IsFlagSet(gmPathfindSector::SECTOR_FLAG_CONVEX_POLY)) << s.what;
    EXPECT_NEAR(slope->GetMax().z, 2.5f + s.height, 1e-4f) << s.what << " reaches above its top";
    int foot = 0;
    for (const gmPathfindPortalBase* p : feet) foot += p->GetSectorOne() == slope || p->GetSectorTwo() == slope;
    EXPECT_EQ(foot, 1) << s.what;
    const gmPathfindPortalBase* jump = nullptr;
    for (const gmPathfindPortalBase* p : jumps)
      if (p->GetSectorOne() == slope) jump = p;
    ASSERT_NE(jump, nullptr) << s.what;
    const gmPathfindSector* beyond = At(s.beyondX, s.beyondY);
    ASSERT_NE(beyond, nullptr) << s.what;
    EXPECT_EQ(jump->GetSectorTwo(), beyond) << s.what;
    const mlVector3D landing = jump->GetPosition(2);
    EXPECT_NEAR(landing.x, s.beyondX, 0.01f) << s.what;
    EXPECT_NEAR(landing.y, s.beyondY, 0.01f) << s.what;
    EXPECT_NEAR(landing.z, 0.1f, 1e-4f) << s.what;
    EXPECT_NEAR(jump->GetPosition(0).z, s.height, 1e-4f) << s.what << " leaves from the top";
  }
}

// A loop round the four boxes (and a row by the wall pen's wall): from any side the walk round it finds a point on the far side each way, so a
// soldier holding one still has the other and stays in cover (a straight row gives none). A medium soldier stops
// on a point only with 2.1 (its radius 0.6 and 1.5) clear of every edge of the point's sector, portals too; a
// point closer to a box than that is refused as a destination, and the soldier leaves cover at once.
TEST_F(YardPens, TheCoverPointsLoopRoundTheBoxesWithRoomForASoldierToStopOnEach) {
  std::vector<tl::CoverPointGroup> groups;
  std::string error;
  ASSERT_TRUE(tl::ParseCoverPoints(ts::SampleDataFile("Levels/Yard/coverpoints.txt"), groups, error)) << error;
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_NE(groups[0].flags, 0) << "a loop round an obstacle";
  // The second, a row along the south face of the wall pen's wall (y = -42, x from -12 to 12) by the sentry
  // drone's beat, 2.8 out from it.
  EXPECT_EQ(groups[1].flags, 0) << "a row along a wall";
  ASSERT_EQ(groups[1].points.size(), 3u);
  for (const tl::CoverPoint& p : groups[1].points) {
    const gmPathfindSector* sector = At(p.x, p.y);
    ASSERT_NE(sector, nullptr) << p.x << " " << p.y << " is on the map";
    EXPECT_TRUE(sector->BoundsWithXYRadiusIgnoringPortals(mlVector3D(p.x, p.y, 0.0f), 0.6f + 1.5f)) << p.x << " " << p.y;
    EXPECT_NEAR(p.y, -44.8f, 1e-4f);
    EXPECT_GT(p.x, -12.0f);
    EXPECT_LT(p.x, 12.0f);
  }
  ASSERT_GE(groups[0].points.size(), 8u);
  constexpr float c_stopRadius = 0.6f + 1.5f;
  // The boxes' footprint: x from -37 to -20, y from -25 to -23.
  float west = 0.0f, east = -64.0f, south = 0.0f, north = -64.0f;
  for (const tl::CoverPoint& p : groups[0].points) {
    const gmPathfindSector* sector = At(p.x, p.y);
    ASSERT_NE(sector, nullptr) << p.x << " " << p.y << " is on the map";
    EXPECT_TRUE(sector->BoundsWithXYRadiusIgnoringPortals(mlVector3D(p.x, p.y, 0.0f), c_stopRadius))
        << p.x << " " << p.y << " leaves a soldier room to stop";
    const float dx = std::max({-37.0f - p.x, p.x + 20.0f, 0.0f});
    const float dy = std::max({-25.0f - p.y, p.y + 23.0f, 0.0f});
    EXPECT_GT(dx + dy, 2.5f) << p.x << " " << p.y << " is off the boxes";
    EXPECT_LT(std::max(dx, dy), 3.5f) << p.x << " " << p.y << " stays close round the boxes";
    EXPECT_EQ(p.z, 0.0f);
    west = std::min(west, p.x);
    east = std::max(east, p.x);
    south = std::min(south, p.y);
    north = std::max(north, p.y);
  }
  EXPECT_LT(west, -37.0f);
  EXPECT_GT(east, -20.0f);
  EXPECT_LT(south, -25.0f);
  EXPECT_GT(north, -23.0f);
  // Close behind a box there is no such room.
  for (const float y : {-25.8f, -26.5f}) {
    const gmPathfindSector* sector = At(-26.0f, y);
    ASSERT_NE(sector, nullptr);
    EXPECT_FALSE(sector->BoundsWithXYRadiusIgnoringPortals(mlVector3D(-26.0f, y, 0.0f), c_stopRadius)) << y;
  }
}

}  // namespace
