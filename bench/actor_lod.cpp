// The creatures' level-of-detail switcher culling 96 actors whose full detail is over the 40000 strip-vertex
// budget, median and worst beside the 33.4 ms frame of the game's 30 Hz; and the ground helper's answer for
// an unmoved node (kept from the last query) against a node that moves and is asked again, as a ratio.
#include "animation/AN_AnimationPrototype.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/PK_Directory.h"
#include "game/actors/GM_SceneNodeHeightMapHelper.h"
#include "game/flow/lod/GM_ActorGroupLODSwitcher.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/flow/lod/GM_LODAnimationActor.h"
#include "game/flow/lod/GM_PrototypeLODDescriptionGroupDatabase.h"
#include "platform/host/HOST_Options.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_CullWalk.h"
#include "tests/support/TS_LodDescriptions.h"
#include "tests/support/TS_RecordingDevice.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kActors = 96;

struct Crowd {
  // The data root is set and both description files are written before the two Startup calls, and
  // the actors are created only after those.
  Crowd() {
    char pattern[] = "/tmp/robots-bench-XXXXXX";
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable array and
    // not a string literal.
    folder = mkdtemp(pattern);
    platform::host::SetDataRoot(folder.c_str());
    pkDirectory::Instance().Reset();
    Write(std::string(ts::kLodDescriptionDirectory) + "LodDescription.tmd", ts::LodDescriptionDictionary());
    Write(std::string(ts::kLodDescriptionDirectory) + "LodDescription_Grunt.tdb",
          ts::LodGroupDatabase("LodDescription_Grunt", 10, 40,
                               {{9, 1200, 1.0f}, {9, 900, 0.75f}, {9, 600, 0.5f}, {9, 300, 0.25f}}));
    dbDictionaryManager::Startup(true);
    gmPrototypeLODDescriptionGroupDatabase::Startup();
    prototype.SetName("AnimProto_Grunt");
    switcher.SetBudget(gmPrototypeLODDescription(0, 40000, -1.0f));
    switcher.SetMode(gmActorGroupLODSwitcherMode_Raise | gmActorGroupLODSwitcherMode_Lower, true);
    for (int i = 0; i < kActors; ++i) {
      // The remainders repeat a pattern 7 wide and 5 high while the depth grows by half a unit.
      // Actor 95 stands at x 1, y -2, z 50.5.
      actors.push_back(std::make_unique<gmLODAnimationActor>(&prototype, true));
      // Spread over 3 to 50 units ahead of the camera.
      actors.back()->SetPosition(mlVector3D(static_cast<float>(i % 7) - 3.0f, static_cast<float>(i % 5) - 2.0f,
                                            3.0f + 0.5f * static_cast<float>(i)));
      switcher.AttachActor(actors.back().get());
    }
  }
  void Write(const std::string& name, const std::string& content) const {
    const std::filesystem::path path = std::filesystem::path(folder) / name;
    // An output stream does not create folders, so they must exist first. The temporary stream
    // closes at the end of its statement, which completes the file before the next step.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  std::string folder;
  anAnimationPrototype prototype;
  gmActorGroupLODSwitcher switcher;
  std::vector<std::unique_ptr<gmLODAnimationActor>> actors;
  tsRecordingDevice device;
  // The longest single cull of the whole program, across all repetitions; main prints it beside
  // the median.
  double worstMs = 0.0;
};

Crowd& TheCrowd() {
  // Built on first use and never deleted, so the setup runs once, outside the timed loop, and no
  // destructor runs at exit.
  static Crowd* crowd = new Crowd;
  return *crowd;
}

void BM_SwitcherCull(benchmark::State& state) {
  Crowd& crowd = TheCrowd();
  ts::CullWalk walk(crowd.device);
  walk.camera.SetFieldOfView(90.0f);
  // Room for 384 entries per list is set aside before timing starts.
  walk.list0.Reserve(4 * kActors);
  walk.list1.Reserve(4 * kActors);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    crowd.switcher.Cull();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The first cull after the crowd is built counts here as well, so this figure can lie far
    // above the median.
    crowd.worstMs = std::max(crowd.worstMs, ms);
    // Emptied each time so that entries do not pile up from one iteration to the next. This falls
    // outside the span measured for worstMs but inside the iteration the benchmark times, so the
    // median includes it.
    walk.list0.Clear();
    walk.list1.Clear();
  }
}
// The repetitions are what produce the median aggregate that bnMedianRecorder keeps. The
// microsecond unit matters too: main divides by 1000 to get milliseconds.
BENCHMARK(BM_SwitcherCull)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

struct Ground {
  Ground() {
    // The collision manager is started before the plane is registered with the collision scene.
    gmCollisionManager::Startup();
    plane = new ts::PlaneDatabase("BenchGround", 0x0F000000, 0.0f);
    plCollisionScene::RegisterDatabase(plane);
    node.SetPosition(mlVector3D(1, 2, 3));
  }
  ts::PlaneDatabase* plane;
  gxSceneNode node;
};

Ground& TheGround() {
  static Ground* ground = new Ground;
  return *ground;
}

void RunHelper(benchmark::State& state, bool moving) {
  Ground& ground = TheGround();
  // A new helper for each run, so no answer carries over from an earlier one.
  gmSceneNodeHeightMapHelper helper(&ground.node);
  bool raised = false;
  float x = 0.0f;
  for (auto _ : state) {
    if (moving) {
      // Each step gives a position different from the last; past 10 it returns to 0, which keeps
      // the node in a small range. The cost of SetPosition is part of the moving figure.
      x = x > 10.0f ? 0.0f : x + 0.01f;
      ground.node.SetPosition(mlVector3D(x, 2, 3));
    }
    // Keeps the compiler from dropping a result nobody reads.
    benchmark::DoNotOptimize(helper.GetHeightAboveGround(raised));
  }
}
void BM_HelperReused(benchmark::State& state) {
  RunHelper(state, false);
}
void BM_HelperQueried(benchmark::State& state) {
  RunHelper(state, true);
}
// Both helper benchmarks use the same default time unit, so their medians can be divided directly.
BENCHMARK(BM_HelperReused)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_HelperQueried)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

#include "bench/BN_MedianRecorder.h"

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bnMedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  const double cullUs = recorder.Median("BM_SwitcherCull");
  // The median arrives in microseconds: 167 would print as 0.1670 ms, or 0.5000% of the frame. It
  // is 0 when a filter left the benchmark out, and TheCrowd() then builds the crowd here.
  std::printf("switcher cull of %d actors over budget: median %.4f ms, worst %.4f ms, beside 33.4 ms (%.4f%% of it)\n",
              kActors, cullUs / 1000.0, TheCrowd().worstMs, 100.0 * (cullUs / 1000.0) / 33.4);
  const double reused = recorder.Median("BM_HelperReused");
  const double queried = recorder.Median("BM_HelperQueried");
  // A median of 0 means the benchmark did not run, so the test also avoids dividing by zero. 20 ns
  // against 400 ns prints 0.050.
  if (queried > 0.0) std::printf("height-map helper, reused answer against a query: %.3f of it\n", reused / queried);
  benchmark::Shutdown();
  return 0;
}
