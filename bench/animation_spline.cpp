// The same rotation keys as packed and as 4-D splines of Linear and Cubic keys, evaluated forward in small
// steps as a channel plays them and at random times. The summary prints nanoseconds per evaluation and bytes
// per key for both forms, and the packed/4-D ratios.
#include "animation/AN_PackedSplines.h"
#include "bench/BN_MedianRecorder.h"
#include "foundation/maths/ML_Vector4D.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

namespace {

// One set of 256 rotation keys is built on the first call of Keys() into four splines and two
// lists of 1024 times, which the benchmarks share. Each BM_ function pairs one spline with one
// list and hands them to Evaluate4D or EvaluatePacked, where a timed iteration is a pass over the
// whole list. main looks the medians up by benchmark name, scales them to one evaluation and then
// asks the same splines for their sizes.
constexpr int kKeys = 256;
constexpr float kKeyStep = 1.0f / 30.0f;
constexpr int kEvaluations = 1024;

struct RotationKeys {
  RotationKeys() {
    std::vector<float> times(kKeys);
    std::vector<mlVector4D> values(kKeys), points(3 * kKeys);
    for (int k = 0; k < kKeys; ++k) {
      times[k] = k * kKeyStep;
      const float a = 0.02f * k;
      // Since 0.36 + 0.64 = 1, each key has unit length whatever the angle, as a rotation key
      // must.
      values[k] = mlVector4D(std::cos(a), std::sin(a) * 0.6f, std::sin(a) * 0.8f, 0.0f);
      for (int p = 0; p < 3; ++p) {
        // Each key owns three consecutive points, the same curve sampled at k, k + 1/3 and k +
        // 2/3. Key 2 fills points[6] to points[8], and points[6] equals values[2].
        const float b = 0.02f * (k + p / 3.0f);
        points[3 * k + p] = mlVector4D(std::cos(b), std::sin(b) * 0.6f, std::sin(b) * 0.8f, 0.0f);
      }
    }
    linear4 = std::make_unique<anAnimationSplineLinear<mlVector4D>>(kKeys, times.data(), values.data());
    cubic4 = std::make_unique<anAnimationSplineCubic<mlVector4D>>(kKeys, times.data(), points.data());
    linearPacked.reset(packSpline(linear4.get()));
    cubicPacked.reset(packSpline(cubic4.get()));
    // The fixed seed repeats the same times from run to run, so results can be compared. Both
    // lists span 256 / 30 = 8.53 s while the last key is at 255 / 30 = 8.5 s, so a few evaluations
    // can fall past it.
    std::mt19937 random(77u);
    std::uniform_real_distribution<float> anywhere(0.0f, kKeys * kKeyStep);
    for (int i = 0; i < kEvaluations; ++i) {
      // The step is 8.53 s / 1024 = 1/120 s, which puts four evaluations in each key interval.
      forward.push_back(i * (kKeys * kKeyStep / kEvaluations));
      randomTimes.push_back(anywhere(random));
    }
  }
  std::unique_ptr<anAnimationSpline<mlVector4D>> linear4, cubic4;
  std::unique_ptr<anAnimationSpline<anPackedQuaternion>> linearPacked, cubicPacked;
  std::vector<float> forward, randomTimes;
};

// The benchmarks call this before their timed loop starts, so building the keys is not measured.
RotationKeys& Keys() {
  static RotationKeys keys;
  return keys;
}

void Evaluate4D(benchmark::State& state, const anAnimationSpline<mlVector4D>& spline, const std::vector<float>& times) {
  mlVector4D out;
  for (auto _ : state) {
    for (float t : times) {
      spline.GetData(out, t);
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(times.size()));
}

void EvaluatePacked(benchmark::State& state, const anAnimationSpline<anPackedQuaternion>& spline,
                    const std::vector<float>& times) {
  anPackedQuaternion unused;
  for (auto _ : state) {
    for (float t : times) {
      // The list times are scaled by c_anAnimationTimeDilation on each call, so that
      // multiplication counts towards the packed figures. The result is taken from
      // anGlobalQuaternion, not from the argument.
      spline.GetData(unused, t * c_anAnimationTimeDilation);
      benchmark::DoNotOptimize(anGlobalQuaternion);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(times.size()));
}

void BM_Linear4DForward(benchmark::State& s) {
  Evaluate4D(s, *Keys().linear4, Keys().forward);
}
void BM_LinearPackedForward(benchmark::State& s) {
  EvaluatePacked(s, *Keys().linearPacked, Keys().forward);
}
void BM_Cubic4DForward(benchmark::State& s) {
  Evaluate4D(s, *Keys().cubic4, Keys().forward);
}
void BM_CubicPackedForward(benchmark::State& s) {
  EvaluatePacked(s, *Keys().cubicPacked, Keys().forward);
}
void BM_Linear4DRandom(benchmark::State& s) {
  Evaluate4D(s, *Keys().linear4, Keys().randomTimes);
}
void BM_LinearPackedRandom(benchmark::State& s) {
  EvaluatePacked(s, *Keys().linearPacked, Keys().randomTimes);
}
void BM_Cubic4DRandom(benchmark::State& s) {
  Evaluate4D(s, *Keys().cubic4, Keys().randomTimes);
}
void BM_CubicPackedRandom(benchmark::State& s) {
  EvaluatePacked(s, *Keys().cubicPacked, Keys().randomTimes);
}

// main rebuilds these function names from strings, so a renamed benchmark must be renamed there
// too.
BENCHMARK(BM_Linear4DForward)->Repetitions(5);
BENCHMARK(BM_LinearPackedForward)->Repetitions(5);
BENCHMARK(BM_Cubic4DForward)->Repetitions(5);
BENCHMARK(BM_CubicPackedForward)->Repetitions(5);
BENCHMARK(BM_Linear4DRandom)->Repetitions(5);
BENCHMARK(BM_LinearPackedRandom)->Repetitions(5);
BENCHMARK(BM_Cubic4DRandom)->Repetitions(5);
BENCHMARK(BM_CubicPackedRandom)->Repetitions(5);

template <class T>
double BytesPerKey(const anAnimationSpline<T>& spline) {
  return static_cast<double>(spline.GetMemorySize().GetCost(14)) / spline.GetKeyFrameCount();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bnMedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  const double perEvaluation = 1.0 / kEvaluations;
  std::printf("\n%-28s %10s %10s %8s\n", "per evaluation (median)", "4-D ns", "packed ns", "ratio");
  for (const char* name : {"Linear", "Cubic"}) {
    for (const char* order : {"Forward", "Random"}) {
      // The median covers one iteration of 1024 evaluations: 10240 ns becomes 10 ns here.
      const double four = recorder.Median("BM_" + std::string(name) + "4D" + order) * perEvaluation;
      const double packed = recorder.Median("BM_" + std::string(name) + "Packed" + order) * perEvaluation;
      std::printf("%-28s %10.2f %10.2f %7.2fx\n", (std::string(name) + ", " + order).c_str(), four, packed,
                  four > 0.0 ? packed / four : 0.0);
    }
  }
  // If a filter left out all the benchmarks, the keys are built here, so the sizes print either
  // way.
  RotationKeys& keys = Keys();
  std::printf("\n%-28s %10s %10s %8s\n", "bytes per key", "4-D", "packed", "ratio");
  std::printf("%-28s %10.1f %10.1f %7.2fx\n", "Linear", BytesPerKey(*keys.linear4), BytesPerKey(*keys.linearPacked),
              BytesPerKey(*keys.linearPacked) / BytesPerKey(*keys.linear4));
  std::printf("%-28s %10.1f %10.1f %7.2fx\n", "Cubic", BytesPerKey(*keys.cubic4), BytesPerKey(*keys.cubicPacked),
              BytesPerKey(*keys.cubicPacked) / BytesPerKey(*keys.cubic4));
  benchmark::Shutdown();
  return 0;
}
