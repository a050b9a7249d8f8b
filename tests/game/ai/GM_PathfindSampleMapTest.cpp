// The sample level's navigation map as the disc tool makes it: the ground round the obstacles, the ramp
// behind its foot portal with a jump off its top into a sector the ramp trigger's event opens, and the older
// text fixtures made from it.
#include "tests/game/ai/GM_PathfindTestMaps.h"

#include "game/ai/pathfinding/GM_AStarSearchImmediate.h"
#include "game/ai/pathfinding/GM_PathfindEventListener.h"
#include "game/ai/pathfinding/GM_PathfindHelper.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "sound/game/GM_EventSystem.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/pathfinder/TL_PathfinderMap.h"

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
