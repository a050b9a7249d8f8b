// The maths library's hot paths beside naive scalar references measured in the same run: 3x4 and 4x4
// matrix products, the transform of 1M points, quaternion interpolation and frustum sphere tests. Each pair
// works on the same data; the summary at the end prints both medians and the speed-up.
#include "foundation/maths/ML_Frustum.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Each section pairs a struct of prepared inputs with a function holding it as a local static, so
// the first benchmark to ask builds it and later calls reuse it. Both halves of a pair then loop
// over those inputs and report items processed. The random draws come from one shared engine, so
// the values a section gets depend on which sections were built before it. The main function runs
// everything through a reporter that keeps the median cost per item, then matches each benchmark
// to its reference by name suffix and prints the table.
constexpr int kMatrixCount = 1024;
constexpr int kPointCount = 1 << 20;
constexpr int kRotationCount = 4096;
constexpr int kSphereCount = 4096;

std::mt19937& Engine() {
  // The fixed seed repeats the same sequence in each run of the program, but a benchmark filter
  // that skips a section shifts the draws of the sections after it.
  static std::mt19937 engine(20240611u);
  return engine;
}

float Uniform(float lo, float hi) {
  return std::uniform_real_distribution<float>(lo, hi)(Engine());
}

mlVector3D RandomVector(float extent) {
  // The language leaves the order in which the three arguments draw to the compiler, so the
  // components may differ between builds despite the seed.
  return mlVector3D(Uniform(-extent, extent), Uniform(-extent, extent), Uniform(-extent, extent));
}

mlQuaternion RandomRotation() {
  mlQuaternion q(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
  // Four independent draws rarely have unit length, and NaiveSlerp reads the dot product of two of
  // these as a cosine, which holds only for unit quaternions.
  q.Normalise();
  return q;
}

// ---- 3x4 products ----

struct NaiveMatrix3x4 {
  // Rows 0 to 2 are the linear part and row 3 the translation, for row vectors; the fourth column
  // is implied as 0, 0, 0, 1.
  float m[4][3];
};

NaiveMatrix3x4 ToNaive(const mlMatrix3x4& in) {
  // The library matrix names its rows separately, so this table of pointers lets the loop index
  // them.
  const mlVector3D* rows[4] = {&in.row0, &in.row1, &in.row2, &in.row3};
  NaiveMatrix3x4 out;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j) {
      out.m[i][j] = (*rows[i])[j];
    }
  }
  return out;
}

// Gives b times a in row-vector order, so the result applies b first and then a.
void NaiveMultiply(NaiveMatrix3x4& out, const NaiveMatrix3x4& a, const NaiveMatrix3x4& b) {
  NaiveMatrix3x4 result;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 3; ++k) {
        sum += b.m[i][k] * a.m[k][j];
      }
      // Only row 3 has an implied 1 in its fourth column, so only it picks up a's translation.
      // With identity linear parts, b moving by (0, 2, 0) and a by (1, 0, 0), row 3 becomes (0, 2,
      // 0) + (1, 0, 0) = (1, 2, 0).
      result.m[i][j] = i == 3 ? sum + a.m[3][j] : sum;
    }
  }
  // Writing through a local lets out be the same object as a or b.
  out = result;
}

struct Matrices3x4 {
  std::vector<mlMatrix3x4> a, b, out;
  std::vector<NaiveMatrix3x4> naiveA, naiveB, naiveOut;

  Matrices3x4() {
    for (int i = 0; i < kMatrixCount; ++i) {
      a.emplace_back(RandomVector(1), RandomVector(1), RandomVector(1), RandomVector(10));
      b.emplace_back(RandomVector(1), RandomVector(1), RandomVector(1), RandomVector(10));
      // The naive copy is taken from the finished library matrix, not drawn again, so both sides
      // multiply identical numbers.
      naiveA.push_back(ToNaive(a.back()));
      naiveB.push_back(ToNaive(b.back()));
    }
    // The outputs are sized here because the timed loops assign by index and must not allocate.
    out.resize(kMatrixCount);
    naiveOut.resize(kMatrixCount);
  }
};

Matrices3x4& Data3x4() {
  static Matrices3x4 data;
  return data;
}

void BM_MatrixMultiply3x4(benchmark::State& state) {
  // Fetched before the timed loop, so building the data is never part of the measurement.
  Matrices3x4& d = Data3x4();
  for (auto _ : state) {
    for (int i = 0; i < kMatrixCount; ++i) {
      mlMatrixMultiply(d.out[i], d.a[i], d.b[i]);
    }
    // Makes the compiler treat the stored results as observed, so it cannot drop the products as
    // dead work.
    benchmark::ClobberMemory();
  }
  // This count yields the items_per_second counter that MathsMedianRecorder reads; without it the
  // pair would be missing from the summary.
  state.SetItemsProcessed(state.iterations() * kMatrixCount);
}

void BM_MatrixMultiply3x4_NaiveReference(benchmark::State& state) {
  Matrices3x4& d = Data3x4();
  for (auto _ : state) {
    for (int i = 0; i < kMatrixCount; ++i) {
      NaiveMultiply(d.naiveOut[i], d.naiveA[i], d.naiveB[i]);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kMatrixCount);
}

// ---- 4x4 products ----

struct NaiveMatrix4x4 {
  float m[4][4];
};

struct Matrices4x4 {
  std::vector<mlMatrix4x4> a, b, out;
  std::vector<NaiveMatrix4x4> naiveA, naiveB, naiveOut;

  Matrices4x4() {
    for (int i = 0; i < kMatrixCount; ++i) {
      mlMatrix4x4 ma;
      mlMatrix4x4 mb;
      NaiveMatrix4x4 na;
      NaiveMatrix4x4 nb;
      // The row pointers refer to this pass's locals, so the matrices are filled completely before
      // being copied into the vectors.
      mlVector4D* rowsA[4] = {&ma.row0, &ma.row1, &ma.row2, &ma.row3};
      mlVector4D* rowsB[4] = {&mb.row0, &mb.row1, &mb.row2, &mb.row3};
      for (int r = 0; r < 4; ++r) {
        *rowsA[r] = mlVector4D(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
        *rowsB[r] = mlVector4D(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
        // Reads the components back from the library rows, so the naive matrices hold the same
        // floats.
        const float va[4] = {rowsA[r]->x, rowsA[r]->y, rowsA[r]->z, rowsA[r]->w};
        const float vb[4] = {rowsB[r]->x, rowsB[r]->y, rowsB[r]->z, rowsB[r]->w};
        for (int c = 0; c < 4; ++c) {
          na.m[r][c] = va[c];
          nb.m[r][c] = vb[c];
        }
      }
      a.push_back(ma);
      b.push_back(mb);
      naiveA.push_back(na);
      naiveB.push_back(nb);
    }
    out.resize(kMatrixCount);
    naiveOut.resize(kMatrixCount);
  }
};

Matrices4x4& Data4x4() {
  static Matrices4x4 data;
  return data;
}

// Same operand order as the 3x4 reference, but with the fourth column stored, so the last row
// needs no special case.
void NaiveMultiply4x4(NaiveMatrix4x4& out, const NaiveMatrix4x4& a, const NaiveMatrix4x4& b) {
  NaiveMatrix4x4 result;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) {
        sum += b.m[i][k] * a.m[k][j];
      }
      result.m[i][j] = sum;
    }
  }
  out = result;
}

void BM_MatrixMultiply4x4(benchmark::State& state) {
  Matrices4x4& d = Data4x4();
  for (auto _ : state) {
    for (int i = 0; i < kMatrixCount; ++i) {
      mlMatrixMultiply(d.out[i], d.a[i], d.b[i]);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kMatrixCount);
}

void BM_MatrixMultiply4x4_NaiveReference(benchmark::State& state) {
  Matrices4x4& d = Data4x4();
  for (auto _ : state) {
    for (int i = 0; i < kMatrixCount; ++i) {
      NaiveMultiply4x4(d.naiveOut[i], d.naiveA[i], d.naiveB[i]);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kMatrixCount);
}

// ---- 1M points through a transform ----

struct Points {
  std::vector<mlVector3D> in, out;
  mlTransform transform;

  // The transform is drawn in the initialiser list, before any of the points.
  Points() : transform(RandomRotation(), RandomVector(100), 1.5f) {
    in.reserve(kPointCount);
    for (int i = 0; i < kPointCount; ++i) {
      in.push_back(RandomVector(50));
    }
    out.resize(kPointCount);
  }
};

Points& PointData() {
  static Points data;
  return data;
}

void BM_TransformPoints1M(benchmark::State& state) {
  Points& d = PointData();
  for (auto _ : state) {
    d.transform.TransformPoints(d.out.data(), d.in.data(), kPointCount);
    benchmark::ClobberMemory();
  }
  // One iteration is the whole batch, so it counts as 1,048,576 items and the summary shows time
  // per point.
  state.SetItemsProcessed(state.iterations() * kPointCount);
}

void BM_TransformPoints1M_NaiveReference(benchmark::State& state) {
  Points& d = PointData();
  // Unpacked once outside the loop, so the reference pays only for the per-point arithmetic.
  const NaiveMatrix3x4 m = ToNaive(d.transform.GetMatrix());
  for (auto _ : state) {
    for (int i = 0; i < kPointCount; ++i) {
      const mlVector3D& p = d.in[i];
      mlVector3D& o = d.out[i];
      // A row vector times the matrix, plus row 3. The input and output arrays must stay separate,
      // because o.x is written before p.x is read again for o.y and o.z.
      o.x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
      o.y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
      o.z = p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2];
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kPointCount);
}

// ---- quaternion interpolation ----

struct Rotations {
  std::vector<mlQuaternion> a, b, out;
  std::vector<float> t;

  Rotations() {
    for (int i = 0; i < kRotationCount; ++i) {
      a.push_back(RandomRotation());
      b.push_back(RandomRotation());
      t.push_back(Uniform(0, 1));
    }
    out.resize(kRotationCount);
  }
};

Rotations& RotationData() {
  static Rotations data;
  return data;
}

// The textbook form: exact arc cosine and sines, shorter arc, renormalised.
mlQuaternion NaiveSlerp(float t, const mlQuaternion& a, const mlQuaternion& b) {
  // For unit quaternions the dot product is the cosine of the angle between them.
  float c = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
  float sign = 1.0f;
  // A quaternion and its negative are the same rotation, so a negative cosine is flipped and b's
  // weight negated to take the shorter way round.
  if (c < 0.0f) {
    c = -c;
    sign = -1.0f;
  }
  float wa = 1.0f - t;
  float wb = t;
  // Near-equal inputs keep the linear weights, since the sine in the divisor tends to zero.
  // Otherwise, with c = 0.5 and t = 0.5, the angle is 60 degrees and both weights are 0.5 / 0.866
  // = 0.577.
  if (c < 0.99f) {
    const float angle = std::acos(c);
    const float s = std::sin(angle);
    wa = std::sin((1.0f - t) * angle) / s;
    wb = std::sin(t * angle) / s;
  }
  wb *= sign;
  mlQuaternion r(wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z);
  // Linear weights cut the chord and shorten the result: at c = 0.99 and t = 0.5 its length is
  // about 0.9975.
  const float inverse = 1.0f / std::sqrt(r.w * r.w + r.x * r.x + r.y * r.y + r.z * r.z);
  return mlQuaternion(r.w * inverse, r.x * inverse, r.y * inverse, r.z * inverse);
}

void BM_QuaternionSlerp(benchmark::State& state) {
  Rotations& d = RotationData();
  for (auto _ : state) {
    for (int i = 0; i < kRotationCount; ++i) {
      d.out[i] = mlQuaternionInterpolate(d.t[i], d.a[i], d.b[i], 0);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kRotationCount);
}

void BM_QuaternionSlerp_NaiveReference(benchmark::State& state) {
  Rotations& d = RotationData();
  for (auto _ : state) {
    for (int i = 0; i < kRotationCount; ++i) {
      d.out[i] = NaiveSlerp(d.t[i], d.a[i], d.b[i]);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kRotationCount);
}

// ---- frustum sphere tests ----

struct Spheres {
  mlxFrustum frustum;
  std::vector<mlxSphere> spheres;
  // A flat snapshot of the clip planes, normal then distance, for the reference; it does not
  // follow later changes to the frustum.
  float planes[6][4];
  std::vector<int> results;

  Spheres() {
    frustum.SetNear(0.5f);
    frustum.SetFar(400.0f);
    frustum.SetHorizontalTangent(0.8f);
    frustum.SetVerticalRatio(0.75f);
    frustum.SetTransform(mlTransform(RandomRotation(), RandomVector(50), 1.0f));
    const mlVector3D eye = frustum.GetTransform().GetTranslation();
    for (int i = 0; i < kSphereCount; ++i) {
      // Offsets reach 400 along each axis in both directions, so spheres surround the eye instead
      // of lying only ahead of it.
      spheres.emplace_back(eye + RandomVector(400), Uniform(0.5f, 20.0f));
    }
    for (int p = 0; p < 6; ++p) {
      const mlxPlane& plane = frustum.GetClipPlane(static_cast<mlxFrustum::ClipPlane>(p));
      planes[p][0] = plane.GetNormal().x;
      planes[p][1] = plane.GetNormal().y;
      planes[p][2] = plane.GetNormal().z;
      planes[p][3] = plane.GetDistance();
    }
    results.resize(kSphereCount);
  }
};

Spheres& SphereData() {
  static Spheres data;
  return data;
}

void BM_FrustumSphereTest(benchmark::State& state) {
  Spheres& d = SphereData();
  for (auto _ : state) {
    for (int i = 0; i < kSphereCount; ++i) {
      // Set again for each sphere, so every test starts from the same mask.
      mlxFrustum::ClipStatus status = mlxFrustum::ClipStatus_All;
      d.results[i] = d.frustum.Test(d.spheres[i], status);
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSphereCount);
}

// The same rules written plainly: the bounding-sphere pre-test by distance, then every plane of the mask.
void BM_FrustumSphereTest_NaiveReference(benchmark::State& state) {
  Spheres& d = SphereData();
  const mlVector3D bounds = d.frustum.GetBoundingSphere().GetCentre();
  const float boundsRadius = d.frustum.GetBoundingSphere().GetRadius();
  for (auto _ : state) {
    for (int i = 0; i < kSphereCount; ++i) {
      const mlVector3D& c = d.spheres[i].GetCentre();
      const float r = d.spheres[i].GetRadius();
      const float dx = c.x - bounds.x;
      const float dy = c.y - bounds.y;
      const float dz = c.z - bounds.z;
      int result = 0;
      // Spheres that do not overlap the frustum's bounding sphere keep result 0 and skip the
      // planes; merely touching counts as apart.
      if (std::sqrt(dx * dx + dy * dy + dz * dz) < boundsRadius + r) {
        // 63 sets six bits, one per plane; a bit still set at the end means the sphere is not
        // wholly inside that plane.
        unsigned status = 63;
        // -1 means undecided, and the loop runs only while that holds, so the first rejecting
        // plane ends it.
        result = -1;
        for (int p = 0; p < 6 && result < 0; ++p) {
          if ((status & (1u << p)) == 0) {
            continue;
          }
          const float* plane = d.planes[p];
          // Signed distance from the plane, positive on the inner side. For r = 2, a distance of
          // -3 rejects the sphere, 1 leaves the plane's bit set, and 5 clears it.
          const float dist = plane[0] * c.x + plane[1] * c.y + plane[2] * c.z - plane[3];
          if (dist < -r) {
            result = 0;
          } else if (dist > r) {
            status &= ~(1u << p);
          }
        }
        if (result < 0) {
          // 1 means at least one plane is still crossed, 2 that the sphere is inside all six.
          result = status != 0 ? 1 : 2;
        }
      }
      d.results[i] = result;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kSphereCount);
}

// Repetitions are what make the library produce a median at all, and the function names must match
// the table in main.
BENCHMARK(BM_MatrixMultiply3x4)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MatrixMultiply3x4_NaiveReference)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MatrixMultiply4x4)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MatrixMultiply4x4_NaiveReference)->Repetitions(5)->ReportAggregatesOnly(true);
// The unit changes only the console output; the summary works from the item rate.
BENCHMARK(BM_TransformPoints1M)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TransformPoints1M_NaiveReference)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_QuaternionSlerp)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_QuaternionSlerp_NaiveReference)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrustumSphereTest)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrustumSphereTest_NaiveReference)->Repetitions(5)->ReportAggregatesOnly(true);

// Keeps the median time per item of each benchmark while the console shows the usual table.
class MathsMedianRecorder : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.aggregate_name == "median") {
        const auto items = run.counters.find("items_per_second");
        if (items != run.counters.end() && items->second.value > 0.0) {
          // Turns a rate into nanoseconds, so 5e8 items a second gives 2 ns. With an odd number of
          // repetitions, the inverse of the median rate is also the median time. The key is the
          // bare function name, without the repetition suffix.
          m_nanosecondsPerItem[run.run_name.function_name] = 1e9 / items->second.value;
        }
      }
    }
    // The base class still prints the table, so overriding this loses no console output.
    ConsoleReporter::ReportRuns(runs);
  }
  double PerItem(const std::string& name) const {
    const auto found = m_nanosecondsPerItem.find(name);
    // Zero stands for no recorded median, which main uses to leave out a row.
    return found != m_nanosecondsPerItem.end() ? found->second : 0.0;
  }

 private:
  std::map<std::string, double> m_nanosecondsPerItem;
};

}  // namespace

int main(int argc, char** argv) {
  // Takes the benchmark library's own flags out of the arguments, so filters given on the command
  // line apply to the run.
  benchmark::Initialize(&argc, argv);
  MathsMedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();

  const char* const names[][2] = {
      {"BM_MatrixMultiply3x4", "3x4 matrix multiply"},        {"BM_MatrixMultiply4x4", "4x4 matrix multiply"},
      {"BM_TransformPoints1M", "transform point (1M batch)"}, {"BM_QuaternionSlerp", "quaternion slerp"},
      {"BM_FrustumSphereTest", "frustum sphere test"},
  };
  std::printf("\n%-28s %12s %12s %9s\n", "per item (median)", "library ns", "naive ns", "speed-up");
  for (const auto& entry : names) {
    const double ours = recorder.PerItem(entry[0]);
    const double reference = recorder.PerItem(std::string(entry[0]) + "_NaiveReference");
    // A filter may have run only one half of a pair, and then there is no ratio to print.
    if (ours > 0.0 && reference > 0.0) {
      // Reference over library, so 6 ns against 2 ns prints 3.00x and values above 1 favour the
      // library.
      std::printf("%-28s %12.2f %12.2f %8.2fx\n", entry[1], ours, reference, reference / ours);
    }
  }
  return 0;
}
