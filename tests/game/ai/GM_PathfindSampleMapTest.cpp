// The sample level's navigation map as the disc tool makes it: the ground round the obstacles, the ramp
// behind its foot portal with a jump off its top into a sector the ramp trigger's event opens, and the older
// text fixtures made from it.
#include "game/ai/pathfinding/GM_AStarSearchImmediate.h"
#include "game/ai/pathfinding/GM_PathfindEventListener.h"
#include "game/ai/pathfinding/GM_PathfindHelper.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindPortalBase.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "sound/game/GM_EventSystem.h"
#include "tests/game/ai/GM_PathfindTestMaps.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/pathfinder/TL_PathfinderMap.h"

#include <cmath>

namespace {

std::unique_ptr<gmPathfinderMap> SampleMap() {
  std::string error;
  auto map = tl::BuildSamplePathfinderMap(ROBOTS_DATA_DIR, error);
  EXPECT_EQ(error, "");
  return map;
}

}  // namespace

TEST_F(PathfindTest, TheSampleMapWalksRoundTheObstaclesAndUpTheRamp) {
  auto built = SampleMap();
  ASSERT_NE(built, nullptr);
  tsTempDataRoot root;
  root.Write("Levels/Sample/pathfinder.gbin", tl::WritePathfinderMap(*built, true));
  gmPathfinderManager::Startup("Levels/Sample/");
  gmPathfinderMap& map = *gmPathfinderManager::GetInstance()->GetMap();
  ASSERT_TRUE(gmPathfinderManager::GetInstance()->IsMapLoaded());
  // The obstacles (grown by 0.5) are off the map, the open ground and the ramp on it.
  for (const mlVector3D& blocked : {mlVector3D(3, 0, 0), mlVector3D(3.9f, 0.9f, 0), mlVector3D(2, 4, 0),
                                    mlVector3D(0, -4, 0), mlVector3D(-3, 2, 0)})
    EXPECT_EQ(gmPathfinderManager::OnMap(blocked, 0), nullptr) << blocked.x << " " << blocked.y;
  for (const mlVector3D& open : {mlVector3D(-6, -6, 0), mlVector3D(0, 0, 0), mlVector3D(7, -7, 0.3f)})
    EXPECT_NE(gmPathfinderManager::OnMap(open, 0), nullptr) << open.x << " " << open.y;
  gmPathfindSector* ramp = gmPathfinderManager::OnMap(mlVector3D(5, 4, 0.5f), 0);
  ASSERT_NE(ramp, nullptr);
  EXPECT_TRUE(ramp->IsFlagSet(gmPathfindSector::SECTOR_FLAG_CONVEX_POLY));
  gmPathfindSector* beyond = gmPathfinderManager::OnMap(mlVector3D(5, 7, 0), 0);
  ASSERT_NE(beyond, nullptr);
  EXPECT_TRUE(beyond->IsFlagSet(gmPathfindSector::SECTOR_FLAG_CLOSED));
  EXPECT_EQ(map.GetListeners()[0]->GetEventName(), "RampSpawn");

  tsPathfind::Creature grunt;
  gmPathfindHelper helper(&grunt);
  // From the far corner up the ramp: round the boxes and in over the foot, on a time-sliced engine (the
  // immediate one's 40 nodes do not reach that far).
  bool failed = true;
  EXPECT_EQ(helper.StartSearch(mlVector3D(-7, -7, 0), mlVector3D(5, 5, 0.5f), &failed), nullptr);
  utPathResult* up = nullptr;
  for (int frame = 0; frame < 10 && up == nullptr && !failed; ++frame) {
    gmPathfinderManager::GetInstance()->Update();
    up = helper.Update(&failed);
  }
  EXPECT_EQ(up, nullptr) << "the ramp, 2 wide, has no room for a grunt to stop";
  EXPECT_TRUE(failed);
  if (up != nullptr) up->Release();
  g_enableUniquePositions = 0;
  helper.StartSearch(mlVector3D(-7, -7, 0), mlVector3D(5, 5, 0.5f), &failed);
  up = nullptr;
  for (int frame = 0; frame < 10 && up == nullptr && !failed; ++frame) {
    gmPathfinderManager::GetInstance()->Update();
    up = helper.Update(&failed);
  }
  ASSERT_NE(up, nullptr);
  ASSERT_FALSE(up->m_portals.empty());
  EXPECT_EQ(up->m_portals.front()->GetType(), 1) << "into the ramp over its foot";
  EXPECT_TRUE(map.PsuedoLineOfSight(mlVector3D(-7, -7, 0), mlVector3D(-7, 7, 0)));
  up->Release();
  // Beyond the top is closed until the trigger's event; then the walk round reaches it.
  EXPECT_EQ(helper.DoSearchImmediate(mlVector3D(5, 5, 0.5f), mlVector3D(5, 7, 0)), nullptr);
  gmEventSystem::RegisterEvent("RampSpawn")->Trigger();
  EXPECT_FALSE(beyond->IsFlagSet(gmPathfindSector::SECTOR_FLAG_CLOSED));
  utPathResult* over = helper.DoSearchImmediate(mlVector3D(5, 5, 0.5f), mlVector3D(5, 7, 0));
  ASSERT_NE(over, nullptr);
  EXPECT_FALSE(over->ContainsJumpPortals()) << "a grunt without a jump command walks round";
  over->Release();
  // A search that may jump takes the jump off the top.
  gmAStarSearchImmediate& immediate = *gmPathfinderManager::GetInstance()->GetImmediateEngine();
  immediate.Reset();
  utPathResult* jumped = immediate.DoSearch(mlVector3D(5, 5, 0.5f), mlVector3D(5, 7, 0), ramp, beyond, nullptr);
  ASSERT_NE(jumped, nullptr);
  EXPECT_TRUE(jumped->ContainsJumpPortals());
  EXPECT_EQ(jumped->m_portals.size(), 1u);
  jumped->Release();
}

TEST_F(PathfindTest, TheOlderFixturesReadAsTheSampleMap) {
  auto built = SampleMap();
  ASSERT_NE(built, nullptr);
  const std::string text = tl::WritePathfinderMap(*built, false);
  for (int version : {2, 3}) {
    SCOPED_TRACE(version);
    auto old = tsPathfind::Read(tl::PathfinderTextAsVersion(text, version), false);
    EXPECT_EQ(old->GetVersion(), static_cast<std::uint32_t>(version));
    ASSERT_EQ(old->GetSectors().size(), built->GetSectors().size());
    ASSERT_EQ(old->GetPortals().size(), built->GetPortals().size());
    for (std::size_t i = 0; i < built->GetPortals().size(); ++i) {
      EXPECT_NEAR(old->GetPortals()[i]->GetWidthSquared(), built->GetPortals()[i]->GetWidthSquared(), 1e-3f);
      EXPECT_NEAR(old->GetPortals()[i]->GetPosition(0).y, built->GetPortals()[i]->GetPosition(0).y, 1e-4f);
    }
    ASSERT_EQ(old->GetListeners().size(), 1u);
    EXPECT_EQ(old->GetListeners()[0]->GetSectorsToOpen().size(), 1u);
  }
  EXPECT_EXIT(tsPathfind::Read(tl::PathfinderTextWithLastID(text, 1700), false), ::testing::ExitedWithCode(1),
              "Bad data in .*: a sector ID of 1632 or more");
}

// The map tool round a turned box: a box blocks its own turned outline (grown by the margin), not the
// square that bounds it, so the ground beside its faces and off its corners stays open; and the open ground
// is cut into rectangles that never overlap, joined by portals over exactly the edges they share, so a walk
// crosses the map round the box.
namespace turnedBoxMap {

// Inside the box centred on (cx, cy), turned `degrees`, half size `half` (grown by `grow`).
bool InsideTurned(float x, float y, float cx, float cy, float degrees, float half) {
  const float a = degrees * 3.14159265f / 180.0f;
  const float dx = x - cx, dy = y - cy;
  const float u = std::cos(a) * dx + std::sin(a) * dy, v = -std::sin(a) * dx + std::cos(a) * dy;
  return std::fabs(u) < half && std::fabs(v) < half;
}

struct TurnedCase {
  float degrees;
  float scale;
};

std::unique_ptr<gmPathfinderMap> Build(const TurnedCase& c) {
  const std::string scene = "Scene S - 0 0 0 0 1\nMesh Box S 1 -1 1 " + std::to_string(c.degrees) + " " +
                            std::to_string(c.scale) + " box 0.5\nMesh Cube S -5 5 0.5 0 1 box 0.5\n";
  std::string error;
  auto map = tl::BuildPathfinderMap(scene, ".", "ground -10 -10 10 10 -0.5 2.5\ngrow 0.5\nobstacle Box Cube\n", error);
  EXPECT_EQ(error, "");
  return map;
}

}  // namespace turnedBoxMap

TEST_F(PathfindTest, ATurnedBoxBlocksItsOwnOutlineAndTheOpenGroundIsCutIntoJoinedRectangles) {
  using namespace turnedBoxMap;
  for (const TurnedCase& c :
       {TurnedCase{45, 2}, TurnedCase{30, 2}, TurnedCase{-20, 3}, TurnedCase{90, 2}, TurnedCase{0, 2}}) {
    SCOPED_TRACE(c.degrees);
    auto map = Build(c);
    ASSERT_NE(map, nullptr);
    const float half = 0.5f * c.scale, grown = half + 0.5f;
    int blockedOutside = 0, openSamples = 0;
    for (float x = -9.9f; x < 10.0f; x += 0.2f) {
      for (float y = -9.9f; y < 10.0f; y += 0.2f) {
        int holders = 0;
        for (const auto& s : map->GetSectors()) holders += s->BoundsXY(mlVector3D(x, y, 0)) ? 1 : 0;
        EXPECT_LE(holders, 1) << "sectors overlap at " << x << " " << y;
        const bool inBox = InsideTurned(x, y, 1, -1, c.degrees, grown);
        const bool inCube = std::fabs(x + 5) < 1.0f && std::fabs(y - 5) < 1.0f;
        if (inBox || inCube) {
          EXPECT_EQ(holders, 0) << "within an obstacle's grown outline: " << x << " " << y;
        } else {
          ++openSamples;
          // The outline's steps may keep a little more than the outline, never half a unit beyond it.
          if (holders == 0) {
            ++blockedOutside;
            EXPECT_TRUE(InsideTurned(x, y, 1, -1, c.degrees, grown + 0.5f))
                << "blocked away from the box: " << x << " " << y;
          }
        }
      }
    }
    // Of a turned box's square of bounds (grown), only its outline and a thin band of steps is taken.
    const float a = c.degrees * 3.14159265f / 180.0f;
    const float bounds = grown * (std::fabs(std::cos(a)) + std::fabs(std::sin(a)));
    const float squareExtra = (4 * bounds * bounds - 4 * grown * grown) / 0.04f;
    if (squareExtra > 1.0f) {
      EXPECT_LT(static_cast<float>(blockedOutside), 0.4f * squareExtra) << "most of the bounding square stays open";
      // Beside the middle of a face, a little beyond the grown outline: open.
      const float nx = std::cos(a), ny = std::sin(a);
      for (float side : {1.0f, -1.0f}) {
        EXPECT_NE(map->GetSector(mlVector3D(1 + side * nx * (grown + 0.55f), -1 + side * ny * (grown + 0.55f), 0),
                                 nullptr, 0),
                  nullptr);
        EXPECT_NE(map->GetSector(mlVector3D(1 - side * ny * (grown + 0.55f), -1 + side * nx * (grown + 0.55f), 0),
                                 nullptr, 0),
                  nullptr);
      }
    } else {
      EXPECT_EQ(blockedOutside, 0) << "a box square to the axes blocks exactly its grown square";
    }
    EXPECT_GT(openSamples, 8000);
    // Every portal lies on the shared edge of its two sectors, and the map hangs together.
    for (const auto& portal : map->GetPortals()) {
      gmPathfindSector* one = portal->GetSectorOne();
      gmPathfindSector* two = portal->GetSectorTwo();
      ASSERT_TRUE(one != nullptr && two != nullptr);
      mlVector3D from, to;
      portal->GetLineSegment(one, from, to);
      for (const mlVector3D& end : {from, to, (from + to) * 0.5f}) {
        EXPECT_LT((one->GetClosestPointTo(end) - end).MagnitudeSquared(), 1e-6f);
        EXPECT_LT((two->GetClosestPointTo(end) - end).MagnitudeSquared(), 1e-6f);
      }
      EXPECT_GT((to - from).MagnitudeSquared(), 1e-6f);
    }
    tsPathfind::Creature grunt;
    gmPathfindHelper helper(&grunt);
    tsTempDataRoot root;
    root.Write("Levels/T/pathfinder.gbin", tl::WritePathfinderMap(*map, true));
    gmPathfinderManager::Startup("Levels/T/");
    for (const auto& [from, to] :
         {std::pair{mlVector3D(-9, -9, 0), mlVector3D(9, 9, 0)}, std::pair{mlVector3D(9, -9, 0), mlVector3D(-9, 9, 0)},
          std::pair{mlVector3D(1, -6.5f, 0), mlVector3D(1.2f, 8, 0)}}) {
      bool failed = false;
      utPathResult* path = helper.StartSearch(from, to, &failed);
      for (int frame = 0; frame < 200 && path == nullptr && !failed; ++frame) {
        gmPathfinderManager::GetInstance()->Update();
        path = helper.Update(&failed);
      }
      ASSERT_NE(path, nullptr) << from.x << " " << from.y << " to " << to.x << " " << to.y;
      path->Release();
    }
    gmPathfinderManager::Shutdown();
  }
}

// The sample map keeps room for a medium soldier to stop (its stop radius 2.1 each way in one sector) in the
// open ground on either side of BoxC, where its cover points lead it.
TEST_F(PathfindTest, TheSampleMapHasRoomToStopForAMediumSoldierEitherSideOfBoxC) {
  auto map = SampleMap();
  ASSERT_NE(map, nullptr);
  for (const mlVector3D& p : {mlVector3D(-5, -4, 0), mlVector3D(4.3f, -5.8f, 0), mlVector3D(5, -4, 0)}) {
    const gmPathfindSector* sector = map->GetSector(p, nullptr, 0);
    ASSERT_NE(sector, nullptr) << p.x << " " << p.y;
    EXPECT_TRUE(sector->BoundsWithXYRadius(p, 2.1f)) << p.x << " " << p.y;
  }
}

// Instances as obstacles: a prototype's box off its own origin is cut out where each instance puts it, turned
// and scaled with the instance, and two instances of one prototype block two places.
TEST_F(PathfindTest, AnInstanceBlocksItsPrototypesBoxWhereTheInstancePlacesIt) {
  tsTempDataRoot folder;
  folder.Write("Props/Post.scene", "SceneNode Post - 0 0 0 0 1\nMesh PostBox Post 2 0 0.5 0 1 box 0.5\n");
  const std::string scene =
      "Scene S - 0 0 0 0 1\n"
      "Instance Square S -6 -6 0 0 1 Props/Post\n"
      "Instance Turned S 4 -2 0 90 1 Props/Post\n"
      "Instance Large S -4 4 0 180 2 Props/Post\n";
  std::string error;
  auto map = tl::BuildPathfinderMap(scene, folder.Folder(),
                                    "ground -10 -10 10 10 -0.5 2.5\ngrow 0.5\nobstacle Square Turned Large\n", error);
  ASSERT_NE(map, nullptr) << error;
  const struct {
    mlVector3D at;
    bool open;
  } samples[] = {
      // The square one: its box 2 along +x from the instance; the instance's own place stays open.
      {{-4, -6, 0}, false},
      {{-4.9f, -6, 0}, false},
      {{-6, -6, 0}, true},
      {{-2.8f, -6, 0}, true},
      // Turned a quarter: 2 along +y.
      {{4, 0, 0}, false},
      {{4, 0.9f, 0}, false},
      {{6, -2, 0}, true},
      {{4, 1.2f, 0}, true},
      // Turned half round at twice the size: 4 along -x, 1 across, grown by 0.5 to 1.5.
      {{-8, 4, 0}, false},
      {{-8, 5.4f, 0}, false},
      {{-6.6f, 4, 0}, false},
      {{-8, 5.6f, 0}, true},
      {{0, 4, 0}, true},
  };
  for (const auto& s : samples)
    EXPECT_EQ(map->GetSector(s.at, nullptr, 0) != nullptr, s.open) << s.at.x << " " << s.at.y;

  for (const char* bad : {"obstacle Nowhere\n", "obstacle S\n"}) {
    error.clear();
    EXPECT_EQ(
        tl::BuildPathfinderMap(scene, folder.Folder(), std::string("ground -10 -10 10 10 -0.5 2.5\n") + bad, error),
        nullptr);
    EXPECT_NE(error, "") << bad;
  }
  error.clear();
  EXPECT_EQ(tl::BuildPathfinderMap(scene, folder.Folder() + "/Elsewhere", "ground -10 -10 10 10 -0.5 2.5\n", error),
            nullptr);
  EXPECT_EQ(error, "cannot read the prototype Props/Post of Square");
}
