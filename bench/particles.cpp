// Particles through the whole drawing path: the effect's context packet and batch, DMA, VIF1, the pipeline's
// program on VU1, GIF and the GS with a one-pixel scissor (so that nearly nothing is filled), for 1,000, 10,000
// and 100,000 particles. Beside each, the console's budget: those particles every frame at 30 frames a second.
#include "bench/BN_MedianRecorder.h"
#include "bench/BN_ParticlePipeline.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

// One frame at 30 frames a second on the console.
constexpr double kFrameBudgetMs = 33.37;
constexpr int kCounts[] = {1000, 10000, 100000};

bnParticlePipeline& ThePipeline() {
  static bnParticlePipeline pipeline;
  return pipeline;
}

void BM_Particles(benchmark::State& state) {
  bnParticlePipeline& p = ThePipeline();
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
