// The triangle-strip generator on a 20,000-triangle grid mesh and a 20,000-triangle sphere mesh, beside a
// plain expansion of the same triangle lists into a vertex stream (three vertices per triangle) in the same
// run. The summary prints microseconds per triangle for both, the ratio, and the strip vertices the strips
// need against the three per triangle of the list.
#include "bench/BN_MedianRecorder.h"
#include "graphics/scene/GX_FaceSet.h"
#include "graphics/scene/GX_GenTriStrip.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// 100 x 100 quads; a sphere of 100 segments by 101 rings whose poles are fans.
constexpr int kGridSide = 100;
constexpr int kSphereSegments = 100;
constexpr int kSphereBands = 101;

std::vector<unsigned short> GridMesh() {
  std::vector<unsigned short> list;
  const auto at = [](int x, int y) { return static_cast<unsigned short>(y * (kGridSide + 1) + x); };
  for (int y = 0; y < kGridSide; ++y) {
    for (int x = 0; x < kGridSide; ++x) {
      list.insert(list.end(), {at(x, y), at(x + 1, y), at(x + 1, y + 1)});
      list.insert(list.end(), {at(x, y), at(x + 1, y + 1), at(x, y + 1)});
    }
  }
  return list;
}

// Vertex 0 the south pole, then rings of kSphereSegments vertices, then the north pole.
std::vector<unsigned short> SphereMesh() {
  std::vector<unsigned short> list;
  const int rings = kSphereBands - 1;
  const int north = 1 + rings * kSphereSegments;
  const auto at = [](int ring, int s) {
    return static_cast<unsigned short>(1 + ring * kSphereSegments + s % kSphereSegments);
  };
  for (int s = 0; s < kSphereSegments; ++s) list.insert(list.end(), {0, at(0, s + 1), at(0, s)});
  for (int r = 0; r + 1 < rings; ++r) {
    for (int s = 0; s < kSphereSegments; ++s) {
      list.insert(list.end(), {at(r, s), at(r, s + 1), at(r + 1, s + 1)});
      list.insert(list.end(), {at(r, s), at(r + 1, s + 1), at(r + 1, s)});
    }
  }
  for (int s = 0; s < kSphereSegments; ++s)
    list.insert(list.end(), {static_cast<unsigned short>(north), at(rings - 1, s), at(rings - 1, s + 1)});
  return list;
}

const std::vector<unsigned short>& Mesh(int which) {
  static const std::vector<unsigned short> meshes[2] = {GridMesh(), SphereMesh()};
  return meshes[which];
}

int g_stripVertices[2] = {0, 0};

void BM_GenTriStrip(benchmark::State& state) {
  const std::vector<unsigned short>& list = Mesh(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    gxFaceSet::PrimitiveType type = gxFaceSet::kTriangleList;
    int count = static_cast<int>(list.size());
    std::unique_ptr<unsigned short[]> strips(GenTriStrip_Optimise(&type, &count, list.data(), true, false, nullptr));
    const gxFaceSet faceSet(type, strips.get(), count);
    g_stripVertices[state.range(0)] = faceSet.GetVertexReferenceCount();
    benchmark::DoNotOptimize(strips.get());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(list.size() / 3));
}

// The list drawn as it is: every triangle's three vertices copied out into a stream.
void BM_TriangleListExpansion(benchmark::State& state) {
  const std::vector<unsigned short>& list = Mesh(static_cast<int>(state.range(0)));
  const gxFaceSet faceSet(gxFaceSet::kTriangleList, list.data(), static_cast<int>(list.size()));
  std::vector<unsigned short> stream(list.size());
  for (auto _ : state) {
    faceSet.GetTriangleIndexArray(stream.data());
    benchmark::DoNotOptimize(stream.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(list.size() / 3));
}

BENCHMARK(BM_GenTriStrip)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_TriangleListExpansion)->Arg(0)->Arg(1)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bnMedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();
  const char* names[2] = {"grid", "sphere"};
  std::printf("\n%-26s %14s %14s %10s %16s %16s\n", "per triangle (median)", "strips us", "list us", "ratio",
              "strip vertices", "list vertices");
  for (int m = 0; m < 2; ++m) {
    const double triangles = static_cast<double>(Mesh(m).size() / 3);
    const std::string arg = "/" + std::to_string(m);
    // Medians in the benchmarks' own units: milliseconds for the strips, nanoseconds for the list.
    const double strips = recorder.Median("BM_GenTriStrip" + arg) * 1e6 / triangles;
    const double list = recorder.Median("BM_TriangleListExpansion" + arg) / triangles;
    if (strips <= 0.0 || list <= 0.0) continue;
    std::printf("%-26s %14.3f %14.5f %9.0fx %16d %16zu\n", (std::string(names[m]) + ", 20,000 triangles").c_str(),
                strips * 1e-3, list * 1e-3, strips / list, g_stripVertices[m], Mesh(m).size());
  }
  return 0;
}
