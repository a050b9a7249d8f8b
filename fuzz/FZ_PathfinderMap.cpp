// Any bytes as a level's navigation map: served as "Levels/Fuzz/pathfinder.gbin" (then, alone, as ".gtxt")
// and loaded by the pathfinder manager the way a level starts it; then the map is asked for the sector under
// a grid of points, the closest sector and the straight walks between them, and searched between its first
// 8 sectors by a time-sliced engine and the immediate one. Its listeners' events are triggered.
#include "fuzz/FZ_DatabaseHarness.h"
#include "game/ai/pathfinding/GM_AStarSearchImmediate.h"
#include "game/ai/pathfinding/GM_PathfindEventListener.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "sound/game/GM_EventSystem.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

int g_loaded = 0;
int g_searched = 0;

void fzPathfinderMap_Use() {
  gmPathfinderManager* manager = gmPathfinderManager::GetInstance();
  if (manager == nullptr || !manager->IsMapLoaded()) return;
  ++g_loaded;
  gmPathfinderMap& map = *manager->GetMap();
  const mlVector3D& min = map.GetBoundsMin();
  const mlVector3D& max = map.GetBoundsMax();
  std::vector<mlVector3D> points;
  for (int i = 0; i <= 4; ++i) {
    for (int j = 0; j <= 4; ++j) {
      const float fx = static_cast<float>(i) / 4.0f;
      const float fy = static_cast<float>(j) / 4.0f;
      points.emplace_back(min.x + (max.x - min.x) * fx, min.y + (max.y - min.y) * fy, (min.z + max.z) * 0.5f);
    }
  }
  for (const mlVector3D& p : points) {
    map.GetSector(p, nullptr, 0);
    map.GetSector3D(p, nullptr, 0);
    map.GetClosestSector(p, nullptr);
    map.PsuedoLineOfSight(points[12], p);
    mlVector3D out;
    manager->SnapToGround(p, out);
  }
  const auto& sectors = map.GetSectors();
  const std::size_t n = std::min<std::size_t>(sectors.size(), 8);
  gmAStarSearchImmediate* immediate = manager->GetImmediateEngine();
  for (std::size_t a = 0; a < n; ++a) {
    for (std::size_t b = 0; b < n; ++b) {
      gmPathfindSector* from = sectors[a].get();
      gmPathfindSector* to = sectors[b].get();
      const mlVector3D start = from->ApproxPosition();
      const mlVector3D goal = to->ApproxPosition();
      if (utPathResult* path = immediate->DoSearch(start, goal, from, to, nullptr)) {
        ++g_searched;
        path->CreateOptimalPath(true);
        std::vector<gmPathWaypoint> waypoints;
        gmAStarSearch::ProcessPath(*path, waypoints);
        path->LengthSquaredEstimate();
        path->Release();
      }
      immediate->ClosestSector(start, goal, from, to);
      if (gmAStarSearch* engine = manager->GetSearchEngine(nullptr)) {
        engine->StartSearch(start, goal, from, to, gmPathfindEnginePriority_High, true);
        for (int frame = 0; frame < 50 && engine->IsState(gmPathSearchEngine::SEARCH_SEARCHING); ++frame)
          manager->Update();
        manager->ReleaseSearchEngine(nullptr, engine);
      }
    }
  }
  for (const auto& listener : map.GetListeners()) {
    if (gmEvent* event = gmEventSystem::RegisterEvent(listener->GetEventName())) event->Trigger();
  }
}

void fzPathfinderMap_Load() {
  gmPathfinderManager::Startup("Levels/Fuzz/");
  fzPathfinderMap_Use();
  gmPathfinderManager::Shutdown();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gmEventSystem::Startup();
  static const std::vector<std::string> binaryName = {"Levels/Fuzz/pathfinder.gbin"};
  static const std::vector<std::string> textName = {"Levels/Fuzz/pathfinder.gtxt"};
  fz::RunWithInput(binaryName, data, size, [] { fzPathfinderMap_Load(); });
  // A fatal error leaves the manager started.
  gmPathfinderManager::Shutdown();
  fz::RunWithInput(textName, data, size, [] { fzPathfinderMap_Load(); });
  gmPathfinderManager::Shutdown();
  gmEventSystem::Shutdown();
  return 0;
}

extern "C" void fzReplaySummary() {
  std::printf("pathfinder maps loaded: %d, paths found: %d\n", g_loaded, g_searched);
}
