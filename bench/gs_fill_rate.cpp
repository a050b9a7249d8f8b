// Fill rate of the graphics synthesiser model into a 640 × 448 PSMCT32 frame: full-screen sprites, and
// textured triangles (a 64 × 64 PSMCT32 texture stretched over the screen as two triangles per frame).
// Each prints Mpixels/s beside memset (for the sprites) or memcpy (for the textured triangles) of the same
// bytes, measured in the same run.
#include "bench/BN_MedianRecorder.h"
#include "platform/gs/GS_Registers.h"
#include "platform/gs/GS_Swizzle.h"
#include "platform/gs/GS_Synthesiser.h"
#include "tests/support/TS_GsPackets.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace platform::gs;

constexpr int kWidth = 640, kHeight = 448;
constexpr std::size_t kFrameBytes = static_cast<std::size_t>(kWidth) * kHeight * 4;

void Prepare() {
  Reset();
  tsGsDrawingContext(kWidth, kHeight);
  std::vector<std::uint32_t> texels(64 * 64);
  for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<std::uint32_t>(i * 2654435761u) | 0x80000000u;
  tsGsUpload(PSMCT32, 8192, 1, 0, 0, 64, 64, texels.data(), texels.size() * 4);
  tsGsWrite({{TEX0_1, 8192 | 1ull << 14 | 6ull << 26 | 6ull << 30 | 1ull << 34}, {TEX1_1, 0}, {CLAMP_1, 0}});
}

// One frame's worth of sprites as a ready GIF packet (PACKED, PRE sprite, RGBAQ and two XYZ2).
std::vector<std::uint64_t> SpritePacket() {
  return {tsGifTag(1, true, 0, 3, true, kSprite),
          RGBAQ | XYZ2 << 4 | XYZ2 << 8,
          0x40 | 0x80ull << 32,
          0x20 | 0x80ull << 32,
          0,
          0,
          static_cast<std::uint64_t>(kWidth * 16) | static_cast<std::uint64_t>(kHeight * 16) << 32,
          0};
}

std::vector<std::uint64_t> TexturedTrianglePacket() {
  const std::uint64_t uvMax = 64 * 16;
  const std::uint64_t corners[4][2] = {{0, 0}, {kWidth * 16, 0}, {0, kHeight * 16}, {kWidth * 16, kHeight * 16}};
  const std::uint64_t uvs[4][2] = {{0, 0}, {uvMax, 0}, {0, uvMax}, {uvMax, uvMax}};
  std::vector<std::uint64_t> q = {tsGifTag(4, true, 0, 3, true, kTriangleStrip | 1 << 4 | 1 << 8),
                                  RGBAQ | UV << 4 | XYZ2 << 8};
  for (int i = 0; i < 4; ++i) {
    q.insert(q.end(), {0x80 | 0x80ull << 32, 0x80 | 0x80ull << 32, uvs[i][0] | uvs[i][1] << 32, 0,
                       corners[i][0] | corners[i][1] << 32, 0});
  }
  return q;
}

void BM_Sprites(benchmark::State& state) {
  Prepare();
  const std::vector<std::uint64_t> packet = SpritePacket();
  for (auto _ : state) Transfer(3, packet.data(), static_cast<std::uint32_t>(packet.size() / 2));
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_Sprites_MemsetReference(benchmark::State& state) {
  std::vector<std::uint8_t> frame(kFrameBytes);
  for (auto _ : state) {
    std::memset(frame.data(), static_cast<int>(state.iterations()), frame.size());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_TexturedTriangles(benchmark::State& state) {
  Prepare();
  const std::vector<std::uint64_t> packet = TexturedTrianglePacket();
  for (auto _ : state) Transfer(3, packet.data(), static_cast<std::uint32_t>(packet.size() / 2));
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

void BM_TexturedTriangles_MemcpyReference(benchmark::State& state) {
  std::vector<std::uint8_t> source(kFrameBytes, 1), frame(kFrameBytes);
  for (auto _ : state) {
    std::memcpy(frame.data(), source.data(), frame.size());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

BENCHMARK(BM_Sprites)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Sprites_MemsetReference)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TexturedTriangles)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TexturedTriangles_MemcpyReference)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void PrintPair(const bnMedianRecorder& recorder, const char* label, const char* ours, const char* reference,
               const char* referenceName) {
  const double oursMs = recorder.Median(ours), referenceMs = recorder.Median(reference);
  if (oursMs <= 0.0 || referenceMs <= 0.0) return;
  const double pixels = static_cast<double>(kWidth) * kHeight;
  std::printf("%s: %.1f Mpixels/s; %s of the same bytes %.1f Mpixels/s; ratio %.1fx slower\n", label,
              pixels / (oursMs * 1000.0), referenceName, pixels / (referenceMs * 1000.0), oursMs / referenceMs);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bnMedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();
  std::printf("\n");
  PrintPair(recorder, "640x448 sprite into PSMCT32", "BM_Sprites", "BM_Sprites_MemsetReference", "memset");
  PrintPair(recorder, "640x448 textured triangles into PSMCT32", "BM_TexturedTriangles",
            "BM_TexturedTriangles_MemcpyReference", "memcpy");
  return 0;
}
