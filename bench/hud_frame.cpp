// One frame of the player's HUD on the console device: the fifteen components updated and drawn through the
// HUD's own scene (health wings on texture tickers, the companion bar, frames, icons and gauges, the context
// band, the brief and the counter), built into the display list and run through the DMA, VIF and GS models at
// the next frame start. The median frame prints beside the console's frame budget of 33.4 ms as a ratio, and
// beside the same device frame without the HUD. The textures and fonts are the sample disc's.
#include "bench/BN_MedianRecorder.h"
#include "files/PK_Directory.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/ui/ingame/GM_HQMessageBrief.h"
#include "game/ui/hud/GM_HUD.h"
#include "game/ui/hud/GM_PlayerHUD.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "platform/host/HOST_Options.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr double kConsoleFrameBudgetMs = 33.4;

void RunFrames(benchmark::State& state, bool drawHUD) {
  platform::host::SetDataRoot(ROBOTS_DISC_FILES);
  pkDirectory::Instance().Reset();
  RemoveInterruptCallbacks();
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_PushBufferExecute, true);
  gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(12), true);
  g_clearVideoMemoryOnStartup = false;
  auto device = std::make_unique<gxRenderDevicePS2>();
  device->Startup();
  gxImmediate::SetDevice(device.get());
  gxxFontManager::Startup("/fonts", true);
  {
    gmTextureArchive archive;
    gmPlayerHUD hud(nullptr, 0);
    hud.SetRect(0.0f, 0.0f, 640.0f, 448.0f);
    hud.Initialise();
    hud.GetHUDNode()->SetEnabled(true);
    for (auto _ : state) {
      device->BeginFrame();
      if (drawHUD) {
        hud.Update(1.0f / 30.0f);
        hud.Render();
      }
      device->EndFrame();
    }
  }
  gmHQMessageBrief::ResetShared();
  gxxFontManager::Shutdown();
  gxImmediate::SetDevice(nullptr);
  device.reset();
  RemoveInterruptCallbacks();
}

void BM_HUDFrame(benchmark::State& state) {
  RunFrames(state, true);
}
void BM_EmptyFrame(benchmark::State& state) {
  RunFrames(state, false);
}

BENCHMARK(BM_HUDFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bnMedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();
  const double ms = recorder.Median("BM_HUDFrame");
  const double empty = recorder.Median("BM_EmptyFrame");
  if (ms > 0.0) {
    std::printf("\nOne frame of the player's HUD: %.2f ms (an empty device frame %.2f ms); console frame budget "
                "%.1f ms; %.2fx the budget\n",
                ms, empty, kConsoleFrameBudgetMs, ms / kConsoleFrameBudgetMs);
  }
  return 0;
}
