// 32 sample soldiers walking the sample level's navigation map: each follows a path searched between random
// points of the map with its biped walk (the light grunt's steering tuning) and, on arrival, takes the next.
// Host microseconds per frame of their steering and biped updates, median and worst over 900 frames, beside
// the console's frame of 33.4 ms as a ratio. The bodies are bare (no animated model): the figure is the
// steering and the walk's control, not the animation.
#include "bench/BN_EventSystemMain.h"
#include "files/PK_Directory.h"
#include "game/ai/commands/GM_MoveBiped.h"
#include "game/ai/commands/UT_SteeringPath.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/pathfinding/GM_PathfindHelper.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindMap.h"
#include "game/ai/pathfinding/GM_PathfindPositionManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"
#include "game/enemies/soldiers/GM_ActorLightGrunt.h"
#include "platform/host/HOST_Options.h"
#include "tools/pathfinder/TL_PathfinderMap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kWalkers = 32;
constexpr int kFrames = 900;
constexpr float kFrameSeconds = 1.0f / 30.0f;
constexpr double kConsoleFrameMicros = 33400.0;

// A soldier without a body, standing where its walk has brought it.
class Walker : public gmCreatureAI {
 public:
  explicit Walker(const mlVector3D& at) : gmCreatureAI(nullptr, 0x400, "gmActorLightGrunt"), m_at(at) {}
  mlVector3D GetPosition() const override { return walk != nullptr && walking ? walk->GetSteeringPath()->position : m_at; }
  void Settle() { m_at = GetPosition(); }

  std::unique_ptr<gmMoveBiped> walk;
  bool walking = false;

 private:
  mlVector3D m_at;
};

mlVector3D RandomPoint(const gmPathfinderMap& map, std::mt19937& random) {
  const auto& sectors = map.GetSectors();
  for (;;) {
    const gmPathfindSector& s = *sectors[random() % sectors.size()];
    if (s.IsFlagSet(0x84)) continue;
    std::uniform_real_distribution<float> u(0.2f, 0.8f);
    const mlVector3D p(s.GetMin().x + (s.GetMax().x - s.GetMin().x) * u(random),
                       s.GetMin().y + (s.GetMax().y - s.GetMin().y) * u(random), s.GetMin().z + 0.5f);
    if (s.Bounds(p)) return p;
  }
}

void BM_SampleSoldiersWalking(benchmark::State& state) {
  std::string error;
  auto built = tl::BuildSamplePathfinderMap(ROBOTS_DATA_DIR, error);
  if (built == nullptr) {
    state.SkipWithError(error.c_str());
    return;
  }
  char pattern[] = "/tmp/robots-bench-XXXXXX";
  const std::string folder = mkdtemp(pattern);
  platform::host::SetDataRoot(folder.c_str());
  pkDirectory::Instance().Reset();
  std::filesystem::create_directories(folder + "/Levels/Bench");
  std::ofstream(folder + "/Levels/Bench/pathfinder.gbin", std::ios::binary) << tl::WritePathfinderMap(*built, true);
  gmPathfinderManager::Startup("Levels/Bench/");
  const gmPathfinderMap& map = *gmPathfinderManager::GetInstance()->GetMap();
  std::mt19937 random(7);
  std::vector<std::unique_ptr<Walker>> walkers;
  std::vector<utPathResult*> paths(kWalkers, nullptr);
  const utSteeringPath_StaticData& tuning = gmActorLightGrunt::GetAlertSteering();
  for (int i = 0; i < kWalkers; ++i) {
    walkers.push_back(std::make_unique<Walker>(RandomPoint(map, random)));
    walkers.back()->walk = std::make_unique<gmMoveBiped>(nullptr, &tuning);
  }
  // A new walk for a soldier that has none: a whole search at once (outside the timing).
  const auto next = [&](int i) {
    Walker& w = *walkers[static_cast<std::size_t>(i)];
    w.Settle();
    w.walking = false;
    if (paths[static_cast<std::size_t>(i)] != nullptr) paths[static_cast<std::size_t>(i)]->Release();
    paths[static_cast<std::size_t>(i)] = nullptr;
    gmPathfindHelper helper(&w);
    for (int tries = 0; tries < 10 && paths[static_cast<std::size_t>(i)] == nullptr; ++tries)
      paths[static_cast<std::size_t>(i)] = helper.DoSearchImmediate(w.GetPosition(), RandomPoint(map, random));
    if (paths[static_cast<std::size_t>(i)] == nullptr) return;
    w.walk->Start(paths[static_cast<std::size_t>(i)]);
    w.walking = w.walk->IsActive();
  };
  std::vector<double> frames;
  long walkingFrames = 0;
  for (auto _ : state) {
    frames.clear();
    for (int i = 0; i < kWalkers; ++i) next(i);
    for (int frame = 0; frame < kFrames; ++frame) {
      const auto start = std::chrono::steady_clock::now();
      for (auto& w : walkers)
        if (w->walking) w->walk->Update(kFrameSeconds);
      for (auto& w : walkers) walkingFrames += w->walking ? 1 : 0;
      frames.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
      for (int i = 0; i < kWalkers; ++i)
        if (!walkers[static_cast<std::size_t>(i)]->walk->IsActive()) next(i);
    }
  }
  std::vector<double> sorted = frames;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted[sorted.size() / 2];
  const double worst = sorted.back();
  std::printf("%d soldiers walking the sample map (%.1f walking on average): %.1f us a frame (median), %.1f us "
              "(worst); %.5f and %.5f of the console's 33.4 ms frame\n",
              kWalkers, static_cast<double>(walkingFrames) / kFrames, median, worst, median / kConsoleFrameMicros,
              worst / kConsoleFrameMicros);
  state.counters["median_us"] = median;
  state.counters["worst_us"] = worst;
  for (utPathResult* path : paths)
    if (path != nullptr) path->Release();
  walkers.clear();
  gmPathfindPositionManager::Shutdown();
  gmPathfinderManager::Shutdown();
  pkDirectory::Instance().Reset();
  platform::host::SetDataRoot(nullptr);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SampleSoldiersWalking)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BN_EVENT_SYSTEM_MAIN()
