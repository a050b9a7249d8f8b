// Nine ragdolls (the enemies' eight and the player's one) fitted to the robot's figure and dropped at nine
// places over the sample disc's static collision world, stepped as the game steps them: 30 frames a second,
// 10 relaxation passes each with the collision pass, for 10 simulated seconds, refitted high above the ground
// every 3 seconds so that they keep falling and landing. Prints the median and the worst frame (all nine
// steps) beside the console's 33.4 ms frame.
#include "bench/BN_SampleCollisionWorld.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionScene.h"
#include "game/weapons/ragdoll/GM_RagDoll.h"
#include "game/weapons/ragdoll/GM_RagDollManager.h"
#include "tests/support/TS_RagDollFigure.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kFramesPerSecond = 30;
constexpr float kTimeStep = 1.0f / kFramesPerSecond;
constexpr int kFrames = 10 * kFramesPerSecond;
constexpr int kRefitEvery = 3 * kFramesPerSecond;
constexpr double kFrameBudgetMs = 33.4;

struct Drop {
  Drop() {
    bnStartSampleCollisionScene(ROBOTS_SAMPLE_SCENE);
    plCollisionManager::Startup(16, 64, 64, 16);
    manager = std::make_unique<gmRagDollManager>();
    manager->Startup();
    for (int i = 0; i < 9; ++i) {
      const mlVector3D at(-4.0f + 4.0f * static_cast<float>(i % 3), -4.0f + 4.0f * static_cast<float>(i / 3), 4.0f);
      // Each lies a different way: turned about the vertical, tipped over onto its front.
      const mlQuaternion pose = mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), 0.7f * static_cast<float>(i)) *
                                mlQuaternion(mlVector3D(0.0f, 1.0f, 0.0f), 0.3f * static_cast<float>(i % 4));
      figures.push_back(std::make_unique<ts::RagDollFigure>(ts::RagDollFigure::Type0Nodes(), 1.0f, at, pose));
      gmRagDoll* doll = manager->GetRagDoll(i < 8 ? 1 : 0);
      doll->m_type = 0;
      doll->m_actor = doll->m_secondActor = figures.back()->actor.get();
      doll->m_active = true;
      dolls.push_back(doll);
    }
  }
  ~Drop() {
    for (gmRagDoll* doll : dolls) manager->ReleaseRagDoll(doll);
    figures.clear();
    manager.reset();
    plCollisionManager::Shutdown();
    plCollisionScene::Shutdown();
  }
  void Refit() {
    for (gmRagDoll* doll : dolls) doll->InstantInitialise();
  }
  void Frame() {
    for (gmRagDoll* doll : dolls) doll->Update(kTimeStep);
  }

  std::unique_ptr<gmRagDollManager> manager;
  std::vector<std::unique_ptr<ts::RagDollFigure>> figures;
  std::vector<gmRagDoll*> dolls;
};

double g_medianMs = 0.0;
double g_worstMs = 0.0;
int g_atRest = 0;

void BM_NineRagdollsTenSeconds(benchmark::State& state) {
  Drop drop;
  for (auto _ : state) {
    std::vector<double> frames;
    double total = 0.0;
    for (int frame = 0; frame < kFrames; ++frame) {
      if (frame % kRefitEvery == 0) drop.Refit();
      const auto start = std::chrono::steady_clock::now();
      drop.Frame();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      frames.push_back(ms);
      total += ms;
    }
    std::sort(frames.begin(), frames.end());
    g_medianMs = frames[frames.size() / 2];
    g_worstMs = frames.back();
    g_atRest = 0;
    for (const gmRagDoll* doll : drop.dolls) g_atRest += doll->m_atRest ? 1 : 0;
    state.SetIterationTime(total / 1000.0);
  }
}

BENCHMARK(BM_NineRagdollsTenSeconds)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::printf("\n%-46s %10s %10s %10s\n", "one frame, nine ragdolls on the sample world", "ms", "budget ms", "ratio");
  std::printf("%-46s %10.3f %10.1f %9.3fx\n", "median of 300 frames", g_medianMs, kFrameBudgetMs,
              g_medianMs / kFrameBudgetMs);
  std::printf("%-46s %10.3f %10.1f %9.3fx\n", "worst frame", g_worstMs, kFrameBudgetMs, g_worstMs / kFrameBudgetMs);
  std::printf("ragdolls at rest at the end: %d of 9\n", g_atRest);
  benchmark::Shutdown();
  return 0;
}
