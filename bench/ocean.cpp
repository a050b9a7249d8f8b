// One step of the ocean: the waves turned, the half spectrum built, 33 row and 64 column FFTs on VU0, the
// four levels' vertex arrays and the lighting texture. Beside it, the same field stepped with a naive inverse
// DFT (the same turn and spectrum, then each row and each column summed directly, three lanes), with no levels
// or texture. Prints both times, their ratio, and the step's share of the console's frame at 30 frames a second.
#include "bench/BN_LowMemory.h"
#include "bench/BN_MedianRecorder.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/device/GX_MicrocodeClient.h"
#include "graphics/effects/GX_OceanSimulation.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr double kFrameBudgetMs = 33.37;
constexpr int kSize = gxxOceanSimulation::kSize;
constexpr int kStride = gxxOceanSimulation::kRowStride;
constexpr int kRows = gxxOceanSimulation::kHalfRows;
constexpr int kLanes = 3;
constexpr float kTimeStep = 1.0f / 30.0f;

struct Ocean {
  Ocean() {
    gxMicrocodeClient::ms_DMAMemAllocator = &memory;
    simulation = std::make_unique<gxxOceanSimulation>(-0.15f, 6, g_phillipsSpectrumConstant, g_waterWind, 100.0f);
    simulation->SetTimeStep(kTimeStep, true);
    // The texture's pixel arrays, as the water hands them over after its first render.
    texture.assign(2 * 64 * 64, 0);
    g_detailTexturePixelArray = texture.data();
    g_detailTexturePixelArray2 = texture.data() + 64 * 64;
  }
  bnLowMemory memory;
  std::unique_ptr<gxxOceanSimulation> simulation;
  std::vector<std::uint32_t> texture;
};

Ocean& TheOcean() {
  static Ocean ocean;
  return ocean;
}

// The same step with direct sums: its own copy of the turns, the spectrum the ocean builds, then the inverse
// along each of the 33 rows and down each of the 64 columns (completed by conjugate symmetry), real part only.
class NaiveStep {
 public:
  explicit NaiveStep(const gxxOceanSimulation& ocean)
      : m_ocean(ocean),
        m_rotations(ocean.Rotations(), ocean.Rotations() + gxxOceanSimulation::kHalfElements),
        m_spectrum(kLanes * kRows * kSize),
        m_rows(kLanes * kRows * kSize),
        m_field(kLanes * kSize * kSize) {
    for (int k = 0; k < kSize; ++k) m_turn[k] = std::polar(1.0f, 2.0f * static_cast<float>(M_PI) * k / kSize);
  }

  void Step() {
    const std::complex<float>* h0 = m_ocean.InitialAmplitudes();
    const float choppiness = m_ocean.m_choppiness;
    for (int m = 0; m < kRows; ++m) {
      for (int n = 0; n < kSize; ++n) {
        const int i = m * kStride + n;
        mlVector4D& rotation = m_rotations[i];
        rotation.x = rotation.x - rotation.w * rotation.y;
        rotation.y = rotation.y + rotation.w * rotation.x;
        const std::complex<float> turn(rotation.x, rotation.y);
        const std::complex<float> b = h0[((kSize - m) % kSize) * kStride + (kSize - n) % kSize];
        const std::complex<float> h = 0.4f * h0[i] * turn + std::conj(b) * std::conj(turn);
        const mlVector2D& d = m_ocean.Directions()[i];
        const std::complex<float> ih(-h.imag(), h.real());
        m_spectrum[(0 * kRows + m) * kSize + n] = choppiness * d.x * ih;
        m_spectrum[(1 * kRows + m) * kSize + n] = choppiness * d.y * ih;
        m_spectrum[(2 * kRows + m) * kSize + n] = h;
      }
    }
    for (int l = 0; l < kLanes; ++l) {
      for (int m = 0; m < kRows; ++m) {
        const std::complex<float>* in = &m_spectrum[(l * kRows + m) * kSize];
        for (int x = 0; x < kSize; ++x) {
          std::complex<float> sum = 0.0f;
          for (int n = 0; n < kSize; ++n) sum += in[n] * m_turn[(n * x) & (kSize - 1)];
          m_rows[(l * kRows + m) * kSize + x] = sum;
        }
      }
      for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
          float sum = 0.0f;
          for (int v = 0; v < kSize; ++v) {
            const std::complex<float> g = v < kRows ? m_rows[(l * kRows + v) * kSize + x]
                                                    : std::conj(m_rows[(l * kRows + kSize - v) * kSize + x]);
            sum += (g * m_turn[(v * y) & (kSize - 1)]).real();
          }
          m_field[(l * kSize + y) * kSize + x] = ((x + y) & 1) ? -sum : sum;
        }
      }
    }
    benchmark::DoNotOptimize(m_field.data());
  }

 private:
  const gxxOceanSimulation& m_ocean;
  std::vector<mlVector4D> m_rotations;
  std::vector<std::complex<float>> m_spectrum;
  std::vector<std::complex<float>> m_rows;
  std::vector<float> m_field;
  std::complex<float> m_turn[kSize];
};

void BM_OceanUpdate(benchmark::State& state) {
  gxxOceanSimulation& ocean = *TheOcean().simulation;
  for (auto _ : state) ocean.Update();
}
BENCHMARK(BM_OceanUpdate)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_OceanNaiveDFT(benchmark::State& state) {
  NaiveStep step(*TheOcean().simulation);
  for (auto _ : state) step.Step();
}
BENCHMARK(BM_OceanNaiveDFT)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bnMedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  const double update = recorder.Median("BM_OceanUpdate");
  const double naive = recorder.Median("BM_OceanNaiveDFT");
  std::printf("\nOne ocean step of the 64 x 64 field (medians of 5 runs):\n");
  std::printf("  Update (33 row + 64 column FFTs on VU0, 4 levels, texture): %8.3f ms\n", update);
  std::printf("  the same field by naive inverse DFT (no levels, no texture):  %8.3f ms\n", naive);
  std::printf("  naive / Update: %.1fx\n", update > 0.0 ? naive / update : 0.0);
  std::printf("  Update's share of the console's frame (%.2f ms at 30 frames a second): %.1f%%\n", kFrameBudgetMs,
              100.0 * update / kFrameBudgetMs);
  benchmark::Shutdown();
  return 0;
}
