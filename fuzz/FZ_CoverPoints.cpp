// Any bytes as a level's cover-point file: served as "Levels/Fuzz/coverpoints.gbin" and loaded by the
// cover-point manager over the sample level's navigation map (built once from data/, as the disc tool builds
// it), which pulls the points onto the map; then every group is walked: its neighbours each way, its users,
// its distance from the map's corners, and a combat zone round each point takes the groups near it.
#include "fuzz/FZ_DatabaseHarness.h"
#include "game/ai/goals/GM_CombatZone.h"
#include "game/ai/goals/GM_CoverPointManager.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "sound/game/GM_EventSystem.h"
#include "tools/pathfinder/TL_PathfinderMap.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

int g_loaded = 0;
int g_points = 0;

// A creature stand-in for the holders: any address serves, nothing is called on it.
gmCreatureBase* Holder(int i) {
  static char holders[4];
  return reinterpret_cast<gmCreatureBase*>(&holders[i & 3]);
}

void fzCoverPoints_Use() {
  const int groups = gmCoverPointManager::GetGroupCount();
  if (groups > 0) ++g_loaded;
  const gmPathfinderManager* manager = gmPathfinderManager::GetInstance();
  const mlVector3D corner = manager != nullptr && manager->IsMapLoaded() ? manager->GetMap()->GetBoundsMin() : mlVector3DZero;
  for (int i = 0; i < groups; ++i) {
    gmCoverPointGroup* group = gmCoverPointManager::GetGroup(i);
    group->MinDistanceToPointSquared(corner);
    std::vector<gmCoverPoint>& points = group->GetPoints();
    const int n = static_cast<int>(points.size());
    for (int j = 0; j < n; ++j) {
      ++g_points;
      for (int offset : {-2, -1, 1, 2}) group->GetMemberFromOffset(j, offset);
      points[static_cast<std::size_t>(j)].Allocate(Holder(j));
      group->HasTooManyUsers(Holder(0));
      points[static_cast<std::size_t>(j)].ProvidesCoverAt(corner, points[static_cast<std::size_t>(j)].GetPosition());
      if (j < 4) {
        gmCombatZone zone(nullptr);
        zone.m_position = points[static_cast<std::size_t>(j)].GetPosition();
        zone.m_radius = 5.0f;
        zone.IdentifyCoverPointGroups();
      }
    }
    group->GetType();
  }
}

// The sample map, started once and kept for every input.
void fzCoverPoints_StartMap() {
  static bool started = false;
  if (started) return;
  started = true;
  gmEventSystem::Startup();
  std::string error;
  std::unique_ptr<gmPathfinderMap> map = tl::BuildSamplePathfinderMap(ROBOTS_SAMPLE_DATA, error);
  if (map == nullptr) {
    std::fprintf(stderr, "FZ_CoverPoints: the sample navigation map: %s\n", error.c_str());
    return;
  }
  fz::RunWithFiles({{"Levels/Map/pathfinder.gbin", tl::WritePathfinderMap(*map, true)}},
                   [] { gmPathfinderManager::Startup("Levels/Map/"); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzCoverPoints_StartMap();
  static const std::vector<std::string> name = {"Levels/Fuzz/coverpoints.gbin"};
  fz::RunWithInput(name, data, size, [] {
    gmCoverPointManager::StartupFromFile("Levels/Fuzz/coverpoints.gbin");
    fzCoverPoints_Use();
    gmCoverPointManager::Shutdown();
  });
  // A fatal error leaves the manager started.
  gmCoverPointManager::Shutdown();
  return 0;
}

extern "C" void fzReplaySummary() {
  std::printf("cover-point files loaded: %d, points walked: %d\n", g_loaded, g_points);
}
