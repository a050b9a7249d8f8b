// The level stream beside the frame budget: a generated scene of 2,000 nodes streamed in the background, with
// the median and the worst time of one frame's Update beside the 33.4 ms of a 29.97 Hz frame, and the same file
// read through one LoadSceneNode; then the model archive's cached load (a clone) beside a load from the disc
// of the sample level's graph, as a ratio.
#include "bench/BN_MedianRecorder.h"
#include "files/PK_Directory.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "game/flow/level/GM_LevelStream.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "graphics/scene/GX_PrototypeArchive.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_System.h"
#include "platform/host/HOST_Options.h"
#include "tests/support/TS_TextScene.h"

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

constexpr int kNodes = 2000;
constexpr double kFrameBudgetMs = 33.4;

// The times of every Update of the last streamed load, in milliseconds.
std::vector<double> g_updateMs;
int g_framesPerLoad = 0;

// 2,000 plain nodes: 40 groups of 49 nodes, each group a chain of 7 under 7 (a realistic depth).
std::string GeneratedScene() {
  gxSceneNode root;
  root.SetName("Generated");
  int made = 1;
  for (int group = 0; made < kNodes; ++group) {
    gxSceneNode* top = ts::AddNode(&root, ("Group" + std::to_string(group)).c_str());
    ++made;
    for (int branch = 0; branch < 7 && made < kNodes; ++branch) {
      gxSceneNode* node = top;
      for (int depth = 0; depth < 7 && made < kNodes; ++depth, ++made)
        node = ts::AddNode(node, ("Node" + std::to_string(made)).c_str());
    }
  }
  return ts::WriteNode(root, true);
}

void BM_LevelStream_StreamedLoad(benchmark::State& state) {
  for (auto _ : state) {
    g_updateMs.clear();
    gmLevelStream::Startup();
    gmLevelStream::LoadAsync("generated.gbin");
    while (!gmLevelStream::IsLoadingDone()) {
      const auto start = std::chrono::steady_clock::now();
      gmLevelStream::Update();
      g_updateMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    delete gmLevelStream::TakeScene();
    gmLevelStream::Shutdown();
    g_framesPerLoad = static_cast<int>(g_updateMs.size());
  }
}
BENCHMARK(BM_LevelStream_StreamedLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LevelStream_OneLoadSceneNode(benchmark::State& state) {
  for (auto _ : state) delete gxSceneManager::LoadSceneNode("generated", gxSceneFileFormat_Binary);
}
BENCHMARK(BM_LevelStream_OneLoadSceneNode)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

gmModelDescription SampleGeometry(int flags) {
  return gmModelDescription("geometry.graph", "Levels/Sample/Geometry/", flags, gmManagedNodeType_StaticScene,
                            gmModelDescription::c_fileTypeBinary, -1, 30);
}

// A load from the disc each time (the cache passed over), the model dropped again.
void BM_ModelArchive_DiskLoad(benchmark::State& state) {
  gmModelArchive archive;
  for (auto _ : state) {
    gxSceneNode* model = archive.Load(SampleGeometry(0x1));
    if (model == nullptr) {
      state.SkipWithError("the sample level's graph did not load");
      break;
    }
    archive.ReleaseAndRemoveFromCache(*model);
  }
}
BENCHMARK(BM_ModelArchive_DiskLoad)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The cached source is in use: every load is a clone, released again.
void BM_ModelArchive_CachedLoad(benchmark::State& state) {
  gmModelArchive archive;
  gxSceneNode* source = archive.Load(SampleGeometry(0));
  if (source == nullptr) {
    state.SkipWithError("the sample level's graph did not load");
    return;
  }
  for (auto _ : state) {
    gxSceneNode* clone = archive.Load(SampleGeometry(0));
    archive.ReleaseModel(*clone);
  }
}
BENCHMARK(BM_ModelArchive_CachedLoad)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  qorStartupRunTimeEnvironment();
  // The generated scene in a folder of its own beside the disc's generated files (the sample level).
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "robots-bench-level-stream";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::filesystem::copy(ROBOTS_DISC_FILES, folder, std::filesystem::copy_options::recursive);
  gxSystem::StartupInternal();
  gxSceneManager::Startup();
  gxPrototypeArchive prototypes;
  {
    const std::string scene = GeneratedScene();
    std::ofstream(folder / "GENERATED.GBIN", std::ios::binary)
        .write(scene.data(), static_cast<std::streamsize>(scene.size()));
  }
  platform::host::SetDataRoot(folder.c_str());
  pkDirectory::Instance().Reset();

  benchmark::Initialize(&argc, argv);
  bnMedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();

  std::vector<double> sorted = g_updateMs;
  std::sort(sorted.begin(), sorted.end());
  if (!sorted.empty()) {
    std::printf("\nstreaming %d nodes: %d frames\n", kNodes, g_framesPerLoad);
    std::printf("  Update per frame, median  %8.4f ms   (%.2f%% of the %.1f ms frame)\n", sorted[sorted.size() / 2],
                100.0 * sorted[sorted.size() / 2] / kFrameBudgetMs, kFrameBudgetMs);
    std::printf("  Update per frame, worst   %8.4f ms   (%.2f%% of the frame)\n", sorted.back(),
                100.0 * sorted.back() / kFrameBudgetMs);
    // The recorder keeps each benchmark's own unit: milliseconds here.
    const double whole = recorder.Median("BM_LevelStream_OneLoadSceneNode");
    std::printf("  one LoadSceneNode         %8.4f ms   (%.2f%% of the frame)\n", whole,
                100.0 * whole / kFrameBudgetMs);
  }
  const double disk = recorder.Median("BM_ModelArchive_DiskLoad");
  const double cached = recorder.Median("BM_ModelArchive_CachedLoad");
  // Microseconds here.
  if (disk > 0 && cached > 0)
    std::printf("sample geometry: cached load (a clone) %.1f us, disk load %.1f us, ratio %.3f\n", cached, disk,
                cached / disk);
  std::filesystem::remove_all(folder);
  return 0;
}
