// Particles through the whole drawing path: the effect's context packet and batch, DMA, VIF1, the pipeline's
// program on VU1, GIF and the GS with a one-pixel scissor (so that nearly nothing is filled), for 1,000, 10,000
// and 100,000 particles. Beside each, the console's budget: those particles every frame at 30 frames a second.
#include "bench/BN_MedianRecorder.h"
#include "foundation/maths/ML_Matrix4x4.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/effects/GX_ContextManager.h"
#include "graphics/effects/GX_ParticleEffectContext.h"
#include "graphics/effects/GX_ParticleEffect_DataDriven.h"
#include "graphics/effects/GX_ParticleManager.h"
#include "platform/gs/GS_Registers.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr char kPipeline[] = "gxxPPP_PointEmitterColorSimpleGraphSprite";
// One frame at 30 frames a second on the console.
constexpr double kFrameBudgetMs = 33.37;
constexpr int kCounts[] = {1000, 10000, 100000};

struct Pipeline {
  Pipeline() {
    g_clearVideoMemoryOnStartup = false;
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_PushBufferExecute, true);
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_WaitForVerticalBlank, false);
    gxShaderManager::Startup();
    device = std::make_unique<gxRenderDevicePS2>();
    device->Startup();
    contexts = std::make_unique<gxxContextManager>();
    particles = std::make_unique<gxxParticleManager>();
    particles->RegisterPipeline(kPipeline);
    effect = std::make_unique<gxxParticleEffect_DataDriven>(kPipeline);
    effect->SetSelfTimed(false);
    effect->Play();
    effect->SetTimeStep(0.5f);
    effect->Update();
    g_hackDisableClear = true;
  }
  void Frame(int count) {
    effect->GetEffectContext()->activeParticleCount = count;
    device->BeginFrame();
    SetGSRegister(platform::gs::SCISSOR_1, 0);
    SetupSonyCameraContext();
    mlMatrix4x4 modelToCamera = mlMatrix4x4Identity;
    modelToCamera.row3 = mlVector4D(0.0f, 0.0f, 8.0f, 1.0f);
    gxPS2Internal_SetModelToCamera(modelToCamera, modelToCamera);
    effect->Render();
    device->EndFrame();
  }

  std::unique_ptr<gxRenderDevicePS2> device;
  std::unique_ptr<gxxContextManager> contexts;
  std::unique_ptr<gxxParticleManager> particles;
  std::unique_ptr<gxxParticleEffect_DataDriven> effect;
};

Pipeline& ThePipeline() {
  static Pipeline pipeline;
  return pipeline;
}

void BM_Particles(benchmark::State& state) {
  Pipeline& p = ThePipeline();
  const int count = static_cast<int>(state.range(0));
  // Each frame start runs the list the previous frame built.
  p.Frame(count);
  for (auto _ : state) p.Frame(count);
  state.counters["particles/s"] = benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsRate);
}

// Arg 0 draws nothing (fewer than ten particles): the frame's own cost, measured beside the others.
BENCHMARK(BM_Particles)
    ->Arg(0)
    ->Arg(kCounts[0])
    ->Arg(kCounts[1])
    ->Arg(kCounts[2])
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bnMedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  std::printf(
      "\nParticles through the context upload, DMA, VIF1, the VU1 program, GIF and GS (console budget: the "
      "same particles every frame at 30 frames a second, %.2f ms):\n",
      kFrameBudgetMs);
  const double empty = recorder.Median("BM_Particles/0");
  std::printf("  a frame without particles: %.3f ms\n", empty);
  for (const int count : kCounts) {
    const double ms = recorder.Median("BM_Particles/" + std::to_string(count));
    std::printf(
        "  %6d particles: %8.3f ms a frame (%.3f ms over the empty frame), %.3g particles/s; ratio to the "
        "budget %.2f\n",
        count, ms, ms - empty, ms > 0.0 ? count * 1000.0 / ms : 0.0, ms / kFrameBudgetMs);
  }
  benchmark::Shutdown();
  return 0;
}
