// The projected shadows' frame on the console device: a started shadow manager lends all five of its shadows
// to walking characters and, each frame, updates and renders them, which fills its two casters (the shadow
// scene drawn into each caster's 128 x 128 surface, two blurs, the copy, the green channel into alpha and the
// 8-bit view), built into the display list and run through the DMA, VIF and GS models at the next frame
// start. The same frame with no shadow lent, measured in the same run, is the reference: the casters' cost is
// the difference, printed beside the console's frame budget of 33.4 ms. The characters are bare bodies (no
// animated model): the figure is the casters' own work, not drawing the figures into them.
#include "animation/AN_AnimationActor.h"
#include "bench/BN_MedianRecorder.h"
#include "game/render/displaylists/GM_DisplayListMemoryManager.h"
#include "game/render/shadows/GM_ShadowManager.h"
#include "game/render/lighting/GM_VisualEnvironmentState.h"
#include "graphics/device/GX_DisplayMode.h"
#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/scene/GX_System.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr double kConsoleFrameBudgetMs = 33.4;

std::unique_ptr<gxRenderDevicePS2> StartDevice() {
  RemoveInterruptCallbacks();
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_PushBufferExecute, true);
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_DisplayListRender, true);
  // The frame as drawn, not the wait for the display.
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_WaitForVerticalBlank, false);
  g_clearVideoMemoryOnStartup = false;
  g_forceDisplayMode = gxPS2DisplayMode_640x224_NTSC;
  g_gxPS2_easyDualFieldEnabled = true;
  auto device = std::make_unique<gxRenderDevicePS2>();
  device->Startup();
  return device;
}

// Frames of a manager with `lent` shadows given to characters walking in a ring round the origin (each frame
// a step, so their capsules stretch with the motion as in play).
void BM_ShadowFrame(benchmark::State& state) {
  const int lent = static_cast<int>(state.range(0));
  std::unique_ptr<gxRenderDevicePS2> device = StartDevice();
  gmDisplayListMemoryManager::Startup(307200);
  gmVisualEnvironmentState::Startup();
  std::vector<std::unique_ptr<anAnimationActor>> actors;
  {
    gmShadowManager manager;
    manager.Startup();
    for (int i = 0; i < lent; ++i) {
      actors.push_back(std::make_unique<anAnimationActor>());
      actors.back()->SetBoundingVolumeTree(gxBoundingVolume(mlVector3D(0, 0, 1), 1.2f));
      manager.AllocateProjectedShadow()->SetActor(actors.back().get());
    }
    int frame = 0;
    for (auto _ : state) {
      for (int i = 0; i < lent; ++i) {
        const float angle = 0.01f * static_cast<float>(frame) + 1.2566371f * static_cast<float>(i);
        actors[static_cast<std::size_t>(i)]->SetPosition(8.0f * std::cos(angle), 8.0f * std::sin(angle), 0.0f);
      }
      device->BeginFrame();
      manager.Update();
      manager.Render();
      device->EndFrame();
      ++frame;
    }
    state.counters["casters"] = manager.GetCasterCount();
    for (gmProjectedShadow& shadow : manager.GetProjectedShadows())
      if (shadow.GetFlags() & gmProjectedShadow::c_inUse) manager.FreeProjectedShadow(&shadow);
    manager.Shutdown();
  }
  actors.clear();
  gmVisualEnvironmentState::Shutdown();
  gmDisplayListMemoryManager::Shutdown();
  device.reset();
  RemoveInterruptCallbacks();
}

BENCHMARK(BM_ShadowFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(5)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  gxSystem::StartupInternal();
  benchmark::Initialize(&argc, argv);
  bnMedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();
  const double none = recorder.Median("BM_ShadowFrame/0");
  const double one = recorder.Median("BM_ShadowFrame/1");
  const double five = recorder.Median("BM_ShadowFrame/5");
  if (none > 0.0 && five > 0.0) {
    std::printf("\nA frame with no shadow lent: %.3f ms; one caster: %.3f ms (+%.3f); five shadows lent, two casters "
                "drawn: %.3f ms (+%.3f)\nThe two casters' cost against the console's frame budget of %.1f ms: "
                "%.4f of it\n",
                none, one, one - none, five, five - none, kConsoleFrameBudgetMs, (five - none) / kConsoleFrameBudgetMs);
  }
  gxSystem::Shutdown();
  return 0;
}
