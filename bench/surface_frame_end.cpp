// The end of a 640 x 448 supersampled frame on the console device: motion blur between the front buffers,
// the dual-field downsample and the light-shaft effect, built into the display list and run through the DMA,
// VIF and GS models at the next frame start. The median frame prints beside the console's frame budget of
// 33.4 ms (two display refreshes) as a ratio. The next frame's start clears the back buffer and its depth for a
// scene no frame here draws: that clear is not the frame's end, and is left out.
#include "bench/BN_MedianRecorder.h"
#include "graphics/device/GX_DisplayMode.h"
#include "graphics/device/GX_FrameBuffer.h"
#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderSurfaceBlurEffects.h"
#include "graphics/device/GX_SupersamplingRenderScheme.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr double kConsoleFrameBudgetMs = 33.4;

std::unique_ptr<gxRenderDevicePS2> StartDevice() {
  RemoveInterruptCallbacks();
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_PushBufferExecute, true);
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_WaitForVerticalBlank, true);
  gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(12), true);
  g_clearVideoMemoryOnStartup = false;
  // No clear at the frame start: what is timed is the end of the frame alone.
  g_hackDisableClear = true;
  // 640 x 224 fields, supersampled twice vertically into a 640 x 448 back buffer, both fields per frame.
  g_forceDisplayMode = gxPS2DisplayMode_640x224_NTSC;
  g_gxPS2_easyDualFieldEnabled = true;
  g_gxPS2_dualFieldAntialiasSampleRatioY = 2.0f;
  auto device = std::make_unique<gxRenderDevicePS2>();
  device->Startup();
  device->SetRenderValue(gxRenderValue_MotionBlurWeight, 0.5f);
  gxRenderSurfaceBlurEffects::g_enableBlurEffects = true;
  return device;
}

void BM_SupersampledFrameEnd(benchmark::State& state) {
  std::unique_ptr<gxRenderDevicePS2> device = StartDevice();
  auto* scheme = dynamic_cast<gxSupersamplingRenderScheme*>(device->GetRenderScheme());
  if (scheme == nullptr || scheme->GetFrameBuffer(gxFrameBufferStatus_Back)->GetHeight() != 448) {
    state.SkipWithError("the device did not pick a 640 x 448 supersampling scheme");
    return;
  }
  // The frame start runs the previous frame's list (its end: blur, downsample, light shaft) on the models.
  for (auto _ : state) {
    device->BeginFrame();
    device->EndFrame();
  }
  gxRenderSurfaceBlurEffects::g_enableBlurEffects = false;
  g_hackDisableClear = false;
  device.reset();
  RemoveInterruptCallbacks();
}

BENCHMARK(BM_SupersampledFrameEnd)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bnMedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();
  const double ms = recorder.Median("BM_SupersampledFrameEnd");
  if (ms > 0.0) {
    std::printf("\nEnd of a 640x448 supersampled frame: %.2f ms; console frame budget %.1f ms; %.1fx faster\n", ms,
                kConsoleFrameBudgetMs, kConsoleFrameBudgetMs / ms);
  }
  return 0;
}
