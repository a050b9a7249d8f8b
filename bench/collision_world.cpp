// 200 bodies (100 boxes, 100 spheres) dropped on the sample disc's static collision world and run for 10
// simulated seconds at 30 ticks a second. Prints the mean and the worst time of one step (every body's Tick,
// then plCollisionManager::Tick) against the 33.4 ms frame budget, and the broad phase (the overlap
// manager's Update and its pairs overlapping on both axes) beside an all-pairs x-y box test of the same
// boxes, with whether the two pair sets are equal.
#include "bench/BN_MedianRecorder.h"
#include "bench/BN_SampleCollisionWorld.h"
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelPath.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_CollisionPairOverlapManager.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_PhysicsDynamicBody.h"
#include "foundation/maths/ML_Matrix3x4.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A single World of 200 bodies is built on first use and shared by the benchmarks and by main's
// final check. The step benchmark comes first and moves the bodies through 300 steps; the two pair
// benchmarks then work on the boxes where those steps left them, so the order of registration
// decides what they measure. Step times reach main through two globals, the pair timings through
// the recorder. After the runs, main collects the pairs both ways from the same boxes and compares
// the two sets.
constexpr int kTicksPerSecond = 30;
constexpr float kTimeStep = 1.0f / kTicksPerSecond;
constexpr int kSteps = 10 * kTicksPerSecond;
constexpr int kBodies = 200;
constexpr double kFrameBudgetMs = 33.4;

struct World {
  World() {
    bnStartSampleCollisionScene(ROBOTS_SAMPLE_SCENE);
    plCollisionManager::Startup(kBodies + 16, 20000, 4000, kBodies + 16);
    // Gravity is stored as a velocity change per tick: -29.4 / 30 = -0.98. A new tick rate
    // rescales it through kTicksPerSecond.
    plCollisionManager::SetGravityAccelerationPerFrame(mlVector3D(0, 0, -29.4f / kTicksPerSecond));
    plCollisionMaterial* kinds[2] = {plCollisionManager::CreateMaterial(qorString("Crate")),
                                     plCollisionManager::CreateMaterial(qorString("Ball"))};
    for (plCollisionMaterial* kind : kinds) kind->SetRebound(0.3f);
    for (int i = 0; i < kBodies; ++i) {
      // Four layers of 7 x 7 (and a few more) over the ground, 2.2 apart, from 3 up.
      const int k = i % 49;
      // Body 100 has k = 2 and layer 2, so it starts at (-2.2, -6.6, 6). Shapes are 0.8 across,
      // which leaves gaps of 1.4 sideways and 0.7 between layers, so no two bodies start in
      // contact. Bodies 196 to 199 form the fifth layer, at height 9.
      const mlVector3D at(-6.6f + 2.2f * static_cast<float>(k % 7), -6.6f + 2.2f * static_cast<float>(k / 7),
                          3.0f + 1.5f * static_cast<float>(i / 49));
      plCollisionMaterial* material = kinds[i % 2];
      if (i % 2 == 0) {
        models.push_back(
            std::make_unique<plCollisionModelBox>(mlVector3D(-0.4f, -0.4f, -0.4f), mlVector3D(0.4f, 0.4f, 0.4f)));
      } else {
        models.push_back(std::make_unique<plCollisionModelSphere>(mlVector3DZero, 0.4f));
      }
      // The path and the entity get raw pointers to objects held by unique_ptr. Growing the
      // vectors moves only the owners, so these pointers stay valid.
      paths.push_back(std::make_unique<plCollisionModelPath>(models.back().get()));
      mlMatrix3x4 m = mlMatrix3x4Identity;
      m.SetTranslation(at);
      paths.back()->SetCurrentTransform(m, 1.0f);
      paths.back()->SetCurrentTransform(m, 1.0f);
      bodies.push_back(std::make_unique<plPhysicsDynamicBody>());
      plPhysicsDynamicBody& body = *bodies.back();
      body.SetMass(1.0f);
      body.SetInertia(mlVector3D(0.1f, 0.1f, 0.1f));
      body.SetPosition(at);
      entities.push_back(plCollisionManager::CreateCollisionEntity(&body, paths.back().get(), material));
    }
  }
  ~World() {
    // This body runs before the members are destroyed, so the manager shuts down while the bodies,
    // paths and models its entities were created with still exist. The scene, started first, goes
    // last.
    plCollisionManager::Shutdown();
    plCollisionScene::Shutdown();
  }

  void Step() {
    for (auto& body : bodies) {
      // The value is already per tick, so it is added without multiplying by kTimeStep.
      body->SetVelocity(body->GetVelocity() + plCollisionManager::GetGravityAccelerationPerFrame());
      body->Tick(kTimeStep);
    }
    plCollisionManager::Tick(kTimeStep);
  }

  // Members are destroyed in reverse order, so the paths go before the models they were built on.
  // Keep models declared first.
  std::vector<std::unique_ptr<plCollisionModel>> models;
  std::vector<std::unique_ptr<plCollisionModelPath>> paths;
  std::vector<std::unique_ptr<plPhysicsDynamicBody>> bodies;
  std::vector<plCollisionEntity*> entities;
};

World& TheWorld() {
  static World world;
  return world;
}

double g_meanStepMs = 0.0;
double g_worstStepMs = 0.0;

void BM_TenSecondsOfSteps(benchmark::State& state) {
  World& world = TheWorld();
  for (auto _ : state) {
    double total = 0.0;
    for (int step = 0; step < kSteps; ++step) {
      // Only Step lies between the two clock readings, which keeps the bookkeeping out of the
      // figures.
      const auto start = std::chrono::steady_clock::now();
      world.Step();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      total += ms;
      g_worstStepMs = std::max(g_worstStepMs, ms);
    }
    g_meanStepMs = total / kSteps;
    // SetIterationTime takes seconds: 300 steps of 0.5 ms total 150 ms and are passed as 0.15.
    state.SetIterationTime(total / 1000.0);
  }
}

using PairSet = std::set<std::pair<const plxSPAABB*, const plxSPAABB*>>;

// Putting the lower address first gives (a, b) and (b, a) the same entry, so the sets compare
// equal whichever box a pair was found from, and a pair met twice is kept once.
std::pair<const plxSPAABB*, const plxSPAABB*> Ordered(const plxSPAABB* a, const plxSPAABB* b) {
  return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

// The broad phase's pairs that overlap on both axes.
PairSet BroadPhasePairs() {
  PairSet pairs;
  for (const plCollisionEntity* entity : TheWorld().entities) {
    for (const plxSPAABBPair* pair = entity->broadPhaseBox.pairs; pair != nullptr; pair = pair->next) {
      if (pair->overlapAxes == 3) pairs.insert(Ordered(&entity->broadPhaseBox, pair->other));
    }
  }
  return pairs;
}

// Every two boxes that pair by their masks and overlap on x and y, tested one against the other.
PairSet AllPairs() {
  PairSet pairs;
  const auto& entities = TheWorld().entities;
  for (std::size_t i = 0; i < entities.size(); ++i) {
    const plxSPAABB& a = entities[i]->broadPhaseBox;
    // Starting at i + 1 visits each couple once and never a box with itself: 200 * 199 / 2 = 19900
    // tests.
    for (std::size_t j = i + 1; j < entities.size(); ++j) {
      const plxSPAABB& b = entities[j]->broadPhaseBox;
      if (a.Pairs(b) && a.Overlaps(b.minX, b.maxX, b.minY, b.maxY)) pairs.insert(Ordered(&a, &b));
    }
  }
  return pairs;
}

void BM_BroadPhaseUpdate(benchmark::State& state) {
  // Builds the world outside the timed loop when a filter runs this benchmark alone.
  TheWorld();
  for (auto _ : state) {
    plCollisionPairOverlapManager::Update();
    int both = 0;
    // The walk over the pair lists is timed along with Update, so that this benchmark, like the
    // all-pairs one, ends with a count of overlapping pairs. No body is stepped between
    // iterations.
    for (const plCollisionEntity* entity : TheWorld().entities) {
      for (const plxSPAABBPair* pair = entity->broadPhaseBox.pairs; pair != nullptr; pair = pair->next) {
        both += pair->overlapAxes == 3;
      }
    }
    benchmark::DoNotOptimize(both);
  }
}

void BM_AllPairsBoxTest(benchmark::State& state) {
  const auto& entities = TheWorld().entities;
  for (auto _ : state) {
    // Counts instead of calling AllPairs(), whose set insertions would add allocation to the time.
    int both = 0;
    for (std::size_t i = 0; i < entities.size(); ++i) {
      const plxSPAABB& a = entities[i]->broadPhaseBox;
      for (std::size_t j = i + 1; j < entities.size(); ++j) {
        const plxSPAABB& b = entities[j]->broadPhaseBox;
        both += a.Pairs(b) && a.Overlaps(b.minX, b.maxX, b.minY, b.maxY);
      }
    }
    benchmark::DoNotOptimize(both);
  }
}

// One iteration only, because the world is not reset: a second would start from bodies that have
// already fallen. The time reported is the one given to SetIterationTime.
BENCHMARK(BM_TenSecondsOfSteps)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BroadPhaseUpdate)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_AllPairsBoxTest)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bnMedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();
  // The mean stays 0 when a filter skips the step benchmark, and the table is then left out.
  if (g_meanStepMs > 0.0) {
    // The 200 and 300 in these labels are plain text, so change them together with kBodies and
    // kSteps.
    std::printf("\n%-46s %10s %10s %10s\n", "one step, 200 bodies on the sample world", "ms", "budget ms", "ratio");
    std::printf("%-46s %10.3f %10.1f %9.3fx\n", "mean of 300 steps", g_meanStepMs, kFrameBudgetMs,
                g_meanStepMs / kFrameBudgetMs);
    std::printf("%-46s %10.3f %10.1f %9.3fx\n", "worst step", g_worstStepMs, kFrameBudgetMs,
                g_worstStepMs / kFrameBudgetMs);
  }
  const double update = recorder.Median("BM_BroadPhaseUpdate");
  const double all = recorder.Median("BM_AllPairsBoxTest");
  if (update > 0.0 && all > 0.0) {
    // The world is a function static and outlives benchmark::Shutdown, so its boxes can still be
    // read here, outside any timing.
    const bool equal = BroadPhasePairs() == AllPairs();
    std::printf("\n%-46s %10s %10s %10s\n", "broad phase (median)", "update ns", "all-pairs", "ratio");
    std::printf("%-46s %10.0f %10.0f %9.3fx\n", "200 boxes", update, all, update / all);
    // The count comes from the all-pairs set, so after a NO it tells nothing about the size of the
    // broad phase's set.
    std::printf("pair sets equal: %s (%zu pairs)\n", equal ? "yes" : "NO", AllPairs().size());
  }
  return 0;
}
