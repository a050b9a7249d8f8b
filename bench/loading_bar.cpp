// A level's worth of loading, 15,728,640 bytes (the bytes that fill the bar for the shell's loads) read in
// 32 KB pieces from a deflated archive member, with the loading screen up on the console device (its
// callback every 32768 bytes, a frame drawn at most every 1/30 s) and the same read without it. The medians
// print side by side with their ratio: what the loading screen costs a load. The corner pictures are the
// sample disc's.
#include "bench/BN_MedianRecorder.h"
#include "files/PK_Directory.h"
#include "files/PK_EmbeddedZipArchive.h"
#include "files/PK_File.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "game/flow/level/GM_LoadingBar.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "platform/host/HOST_Options.h"
#include "tests/support/TS_ZipWriter.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kLoadBytes = gmLoadingBar::c_section1Bytes;
constexpr int kPieceBytes = 32768;
constexpr char kMemberName[] = "levels/bench/level.bin";

// Game-like data, compressible as the disc's level files are.
std::string LoadingBench_Level() {
  static const char* const words[] = {"Actor",  "Position", "Rotation", "Scale", "Texture", "wall", "robot", "Gizmite",
                                      "Health", "Speed",    "true",     "false", "~Mesh",   "{",    "}",     "\t"};
  std::mt19937 random(7);
  std::string data;
  data.reserve(kLoadBytes + 64);
  while (data.size() < static_cast<std::size_t>(kLoadBytes)) {
    data += words[random() % 16];
    data += ' ';
    if (random() % 3 == 0) data += std::to_string(random() % 100000) + "\n";
  }
  data.resize(kLoadBytes);
  return data;
}

// The archive stays registered for the whole run.
void LoadingBench_MountArchive() {
  static std::string bytes;
  static std::unique_ptr<pkxEmbeddedZipArchive> archive;
  if (archive != nullptr) return;
  bytes = ts::ZipWriter().Add(kMemberName, LoadingBench_Level(), ts::ZipWriter::kDeflated).Build();
  archive = std::make_unique<pkxEmbeddedZipArchive>(bytes.data(), static_cast<int>(bytes.size()));
}

// With `withBar` false the same reads with no loading screen and no callback.
void LoadingBench_Read(benchmark::State& state, bool withBar) {
  platform::host::SetDataRoot(ROBOTS_DISC_FILES);
  pkDirectory::Instance().Reset();
  LoadingBench_MountArchive();
  RemoveInterruptCallbacks();
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_PushBufferExecute, true);
  gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(12), true);
  g_clearVideoMemoryOnStartup = false;
  auto device = std::make_unique<gxRenderDevicePS2>();
  device->Startup();
  gxImmediate::SetDevice(device.get());
  gxImmediate::SetCoordinateRange(gxImmediate::Pixels, gxImmediate::Display);
  {
    gmTextureArchive archive;
    if (withBar) {
      gmLoadingBar::Startup(1);
      if (gmLoadingBar::GetCornerTexture(0) == nullptr) state.SkipWithError("the disc's loading pictures did not load");
    }
    std::vector<char> piece(kPieceBytes);
    std::int64_t frames = 0;
    for (auto _ : state) {
      pkByteCountReset();
      const int before = g_newFrameCount;
      pkFile file(kMemberName, "rb");
      if (!file.IsOpen()) {
        state.SkipWithError("the level did not open");
        break;
      }
      int total = 0;
      for (int read = 0; (read = static_cast<int>(file.Read(piece.data(), 1, kPieceBytes))) > 0;) total += read;
      if (total != kLoadBytes) state.SkipWithError("short read");
      benchmark::DoNotOptimize(piece.data());
      frames += g_newFrameCount - before;
    }
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
    if (withBar) gmLoadingBar::Shutdown(false);
  }
  gxImmediate::SetDevice(nullptr);
  device.reset();
  RemoveInterruptCallbacks();
}

void BM_LoadWithLoadingBar(benchmark::State& state) {
  LoadingBench_Read(state, true);
}
void BM_LoadWithoutLoadingBar(benchmark::State& state) {
  LoadingBench_Read(state, false);
}

BENCHMARK(BM_LoadWithLoadingBar)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadWithoutLoadingBar)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  // The engine's heap, as in the game: the inflated member's buffers come from its pools.
  qorStartupRunTimeEnvironment();
  benchmark::Initialize(&argc, argv);
  bnMedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();
  const double with = recorder.Median("BM_LoadWithLoadingBar");
  const double without = recorder.Median("BM_LoadWithoutLoadingBar");
  if (with > 0.0 && without > 0.0) {
    std::printf(
        "\nReading %d bytes in %d-byte pieces: %.2f ms with the loading screen up, %.2f ms without it; "
        "%.2fx\n",
        kLoadBytes, kPieceBytes, with, without, with / without);
  }
  return 0;
}
