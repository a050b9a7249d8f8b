// 10,000 vertices in batches of 29 through the game's hard-diffuse stage and the transform stage on VU1
// ([HardDiffuse, DefaultTransformClip]), beside the engine's diffuse stage with the same transform
// ([LightDiffuse, DefaultTransformClip]): the same normals, positions and light rows, the GS's drawing off.
// Prints vertices per second of each chain and their ratio.
#include "bench/BN_MedianRecorder.h"
#include "platform/gs/GS_Testing.h"
#include "platform/vu/VU_EnginePrograms.h"
#include "platform/vu/VU_GamePrograms.h"
#include "platform/vu/VU_Microprogram.h"
#include "platform/vu/VU_ProgramImage.h"
#include "platform/vu/VU_ProgramSupport.h"
#include "platform/vu/VU_Unit.h"
#include "platform/vu/VU_VertexPacketFormat.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <vector>

namespace {

namespace vp = platform::vu::packet;

constexpr std::uint32_t kBatchVertices = 29;
constexpr std::uint32_t kBatches = 345;  // 10,005 vertices
constexpr std::uint32_t kContext = vp::kFirstPackedContext;
// These addresses count quadwords, which is why each WriteData call below multiplies them by 16 to
// get bytes.
constexpr std::uint32_t kBatch = vp::BufferAddress(0);

// One batch as it sits in data memory: header, slots, kick mask.
std::vector<std::uint32_t> MakeBatch(std::uint32_t first) {
  // One header quadword, the vertex slots and two closing quadwords, four words each. The loop
  // below steps by a literal 3 quadwords a slot, so it relies on kSlotQuadwords being 3. Whatever
  // it doesn't write stays zero.
  std::vector<std::uint32_t> words(4 * (1 + vp::kSlotQuadwords * kBatchVertices + 2), 0);
  words[0] = kBatchVertices | vp::kHeaderFlag;
  words[1] = vp::kLayoutNormals;
  // The same row goes into each slot's first quadword and into the encoding of its normal, so the
  // two must change together.
  const float row = vp::RowFloat(4);
  for (std::uint32_t i = 0; i < kBatchVertices; ++i) {
    // The angle runs on across batches: the second batch starts at vertex 29, so at 0.29 radians.
    const float a = 0.01f * static_cast<float>(first + i);
    float* st = reinterpret_cast<float*>(&words[4 * (1 + 3 * i)]);
    st[0] = st[1] = row;
    float* n = reinterpret_cast<float*>(&words[4 * (2 + 3 * i)]);
    // The normal (0.6 sin a, 0.8, 0.6 cos a) has unit length for any angle, as 0.36 + 0.64 = 1.
    const float nx = std::sin(a), nz = std::cos(a);
    n[0] = platform::vu::support::EncodeFraction(0.6f * nx, row);
    n[1] = platform::vu::support::EncodeFraction(0.8f, row);
    n[2] = platform::vu::support::EncodeFraction(0.6f * nz, row);
    float* p = reinterpret_cast<float*>(&words[4 * (3 + 3 * i)]);
    // The vertices zigzag as a strip: x alternates between 100 and 120 while y climbs by 4, from
    // 100 to 212 at the last vertex.
    p[0] = 100.0f + static_cast<float>(i % 2) * 20.0f;
    p[1] = 100.0f + static_cast<float>(i) * 4.0f;
    p[2] = 1000.0f;
    p[3] = 1.0f;
  }
  return words;
}

// Registers the programs before RunChain looks them up, and writes the constants that both chains
// share.
void Prepare() {
  platform::vu::RegisterEnginePrograms();
  platform::vu::RegisterGamePrograms();
  platform::vu::Unit& unit = platform::vu::Vu1();
  const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  unit.WriteData(vp::kContextLoadMatrix * 16, identity, sizeof identity, "bench");
  const std::uint32_t strip[4] = {0x8000, 1u << 14 | 4u << 15 | 3u << 28, 0x412, 0};
  unit.WriteData(vp::kStripTag * 16, strip, sizeof strip, "bench");
  const std::uint32_t noClip[4] = {0, 0, 0, 0};
  unit.WriteData(vp::kClipFlag * 16, noClip, sizeof noClip, "bench");
  // (light x 0.8, ambient 0.25), 128 x white, material.
  const float light[12] = {0.0f, 0.0f, 0.8f, 0.25f, 128, 128, 128, 128, 1.0f, 0.8f, 0.6f, 1.0f};
  unit.WriteData(kContext * 16, light, sizeof light, "bench");
}

platform::vu::Microprogram Program(const char* name) {
  return platform::vu::FindMicroprogram(platform::vu::ImageNameHash(name));
}

// Builds the batches before timing starts, then sends all of them through both stages in each
// iteration. Only the lighting program differs between the two benchmarks.
void RunChain(benchmark::State& state, const char* lighting) {
  Prepare();
  platform::gs::UseDrawing(false);
  std::vector<std::vector<std::uint32_t>> batches;
  for (std::uint32_t b = 0; b < kBatches; ++b) batches.push_back(MakeBatch(b * kBatchVertices));
  platform::vu::Unit& unit = platform::vu::Vu1();
  const platform::vu::Microprogram light = Program(lighting);
  const platform::vu::Microprogram transform = Program("gxShaderAssembly_TransformClip_PCT");
  for (auto _ : state) {
    for (const std::vector<std::uint32_t>& batch : batches) {
      // Both stages are given the same batch address, so a fresh copy goes in before each pair
      // runs. This copy is timed too, equally for both chains.
      unit.WriteData(kBatch * 16, batch.data(), batch.size() * 4, "bench");
      platform::vu::MicroprogramContext c{unit, vp::kStageEntry, 0, kBatch, kBatch};
      c.context = kContext;
      light(c);
      platform::vu::MicroprogramContext t{unit, vp::kStageEntry, 0, kBatch, kBatch};
      // The transform takes its own context, while the lighting stage reads the light rows that
      // Prepare wrote at kContext.
      t.context = vp::kClipContext;
      transform(t);
    }
  }
  state.counters["vertices"] = kBatches * kBatchVertices;
  // The drawing switch outlives this function, so it is turned back on here.
  platform::gs::UseDrawing(true);
}

void BM_HardDiffuseChain(benchmark::State& state) {
  RunChain(state, "gmShaderMicrocode_HardDiffuse");
}

void BM_LightDiffuseChain(benchmark::State& state) {
  RunChain(state, "gxShaderAssembly_LightDiffuse");
}

// main fetches the medians by these function names, so a rename has to be made there as well.
BENCHMARK(BM_HardDiffuseChain)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_LightDiffuseChain)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bnMedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  const double game = recorder.Median("BM_HardDiffuseChain");
  const double engine = recorder.Median("BM_LightDiffuseChain");
  const double vertices = static_cast<double>(kBatches * kBatchVertices);
  // Vertices per millisecond divided by 1000 gives millions a second: 10,005 in 2 ms is about
  // 5.00. A zero median prints 0 instead of dividing, and a ratio above 1 means the game's stage
  // is the slower.
  std::printf(
      "\n%.0f vertices through [HardDiffuse, DefaultTransformClip]: %.3f ms (%.2f million vertices a second); "
      "through the engine's [LightDiffuse, DefaultTransformClip]: %.3f ms (%.2f million a second); ratio %.2f\n",
      vertices, game, game > 0.0 ? vertices / game / 1000.0 : 0.0, engine,
      engine > 0.0 ? vertices / engine / 1000.0 : 0.0, engine > 0.0 ? game / engine : 0.0);
  benchmark::Shutdown();
  return 0;
}
