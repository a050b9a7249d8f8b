// Fill rate of the graphics synthesiser model, one way of drawing at a time: each way the sample level's frame
// draws with (as the pixel census, gs_census, names them) covers a whole 640 × 448 frame per iteration, as two
// triangles or a sprite (or half of it, in columns of sprites as the green-into-alpha pass draws; or as a mesh of
// small triangles, whose rows are as narrow as the level's meshes draw them), and prints
// Mpixels/s beside memcpy of the bytes drawn (two or four a pixel), measured
// in the same run, as a ratio, with the pixel paths built for each instruction set the CPU runs. One thread draws, and the figures are CPU time: on a machine shared with other work
// the wall time says more about the others than about the rasteriser.
#include "bench/BN_MedianRecorder.h"
#include "platform/gs/GS_BandWorkers.h"
#include "platform/gs/GS_Rasteriser.h"
#include "platform/gs/GS_Registers.h"
#include "platform/gs/GS_SimdLevel.h"
#include "platform/gs/GS_Swizzle.h"
#include "platform/gs/GS_Synthesiser.h"
#include "tests/support/TS_GsPackets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace platform::gs;

constexpr int kWidth = 640, kHeight = 448;
constexpr std::uint64_t kFbw = kWidth / 64;
// The frame at block 0 (to 4,480 at most), depth at 4,608 (to 9,088), a 64 × 64 PSMCT32 texture at 9,216, a CLUT
// at 9,280, a 16-bit source surface at 9,728.
constexpr std::uint32_t kZbp = 4608, kTexture = 9216, kClut = 9280, kSurface = 9728;

// One way of drawing: its registers, the primitive and what its vertices carry.
struct Way {
  const char* name;
  std::uint32_t framePsm;
  std::vector<std::pair<std::uint32_t, std::uint64_t>> registers;
  std::uint32_t prim;  // kind and flags
  bool gouraud;        // vertex colours differ
  int uvShift;         // texture coordinates: screen pixels × 16 >> uvShift (texture pixels as UV)
  int vOffset;         // added to V (1/16 texel), a half texel for a vertical filter
  bool halfColumns;    // sprites 8 pixels wide every 16, each reading the 8 columns before it (u = x − 8)
  // A mesh of small triangles instead of two: cells kCellWidth × kCellHeight, two triangles each, shifted kCellShift
  // pixels off the eights (about as many triangles, rows as wide, as the level's meshes draw this way a frame).
  bool smallTriangles = false;
};

constexpr int kCellWidth = 8, kCellHeight = 32, kCellShift = 3;

std::uint64_t Frame(std::uint32_t psm) {
  return kFbw << 16 | std::uint64_t{psm} << 24;
}
std::uint64_t Zbuf(std::uint32_t psm, bool mask) {
  return kZbp / 32 | std::uint64_t{psm & 0xF} << 24 | std::uint64_t{mask} << 32;
}
// TEST: alpha test greater than 0x10 (failures kept out), depth test `ztst` (1 always).
std::uint64_t Test(bool alphaTest, int ztst) {
  return (alphaTest ? 1u | 6u << 1 | 0x10u << 4 : 0u) | 1ull << 16 | static_cast<std::uint64_t>(ztst) << 17;
}
std::uint64_t Tex0(std::uint32_t tbp, std::uint64_t tbw, std::uint32_t psm, int tw, int th) {
  return tbp | tbw << 14 | std::uint64_t{psm} << 20 | static_cast<std::uint64_t>(tw) << 26 |
         static_cast<std::uint64_t>(th) << 30 | 1ull << 34 | std::uint64_t{kClut} << 37 | 1ull << 61;
}

const std::vector<Way>& Ways() {
  static const std::vector<Way> ways = {
      {"sprite flat fill | CT32", PSMCT32, {{TEST_1, Test(false, 1)}, {ZBUF_1, Zbuf(PSMZ24, true)}}, kSprite, false, 0,
       0, false},
      {"triangles | CT32 <- CT32 nearest",
       PSMCT32,
       {{TEST_1, Test(false, 1)}, {ZBUF_1, Zbuf(PSMZ24, true)}, {TEX0_1, Tex0(kTexture, 1, PSMCT32, 6, 6)}},
       kTriangleStrip | kTsTme | kTsFst,
       false,
       3,
       0, false},
      {"triangles Gouraud | CT16S <- CT32 nearest | blend atest Z24 depth>= zwrite",
       PSMCT16S,
       {{TEST_1, Test(true, 2)}, {ZBUF_1, Zbuf(PSMZ24, false)}, {TEX0_1, Tex0(kTexture, 1, PSMCT32, 6, 6)}},
       kTriangleStrip | kTsIip | kTsTme | kTsAbe | kTsFst,
       true,
       3,
       0, false},
      {"small triangles (8-pixel rows) Gouraud | CT16S <- CT32 nearest | blend atest Z24 depth>= zwrite",
       PSMCT16S,
       {{TEST_1, Test(true, 2)}, {ZBUF_1, Zbuf(PSMZ24, false)}, {TEX0_1, Tex0(kTexture, 1, PSMCT32, 6, 6)}},
       kTriangle | kTsIip | kTsTme | kTsAbe | kTsFst,
       true,
       3,
       0,
       false,
       true},
      {"triangles Gouraud | CT16S <- T8H (in the depth's words) nearest | blend atest Z24 depth>=",
       PSMCT16S,
       {{TEST_1, Test(true, 2)}, {ZBUF_1, Zbuf(PSMZ24, true)}, {TEX0_1, Tex0(kZbp, kFbw, PSMT8H, 10, 9)}},
       kTriangleStrip | kTsIip | kTsTme | kTsAbe | kTsFst,
       true,
       0,
       0, false},
      {"triangles Gouraud | CT16S <- CT16S nearest | blend atest Z24 depth>= zwrite",
       PSMCT16S,
       {{TEST_1, Test(true, 2)}, {ZBUF_1, Zbuf(PSMZ24, false)}, {TEX0_1, Tex0(kSurface, kFbw, PSMCT16S, 10, 9)}},
       kTriangleStrip | kTsIip | kTsTme | kTsAbe | kTsFst,
       true,
       0,
       0, false},
      {"triangles Gouraud | CT16S | blend atest Z24 depth>=",
       PSMCT16S,
       {{TEST_1, Test(true, 2)}, {ZBUF_1, Zbuf(PSMZ24, true)}},
       kTriangleStrip | kTsIip | kTsAbe,
       true,
       0,
       0, false},
      {"rectangle of triangles | CT16S | blend (Cs x FIX)",
       PSMCT16S,
       {{TEST_1, Test(false, 1)}, {ZBUF_1, Zbuf(PSMZ24, true)}, {ALPHA_1, tsAlpha(0, 2, 2, 2, 0x80)}},
       kTriangleStrip | kTsAbe,
       false,
       0,
       0, false},
      {"rectangle of triangles | CT16S <- CT16S bilinear (a surface's vertical filter)",
       PSMCT16S,
       {{TEST_1, Test(false, 1)},
        {ZBUF_1, Zbuf(PSMZ24, true)},
        {TEX0_1, Tex0(kSurface, kFbw, PSMCT16S, 10, 9)},
        {TEX1_1, 1 | 1 << 5 | 1 << 6}},
       kTriangleStrip | kTsTme | kTsFst,
       false,
       0,
       8, false},
      {"sprite columns | Z16 <- CT16 (its own words) nearest | blend (Cs x FIX) under a mask (green into alpha)",
       PSMZ16,
       {{FRAME_1, Frame(PSMZ16) | 0x3FFFull << 32},
        {TEST_1, Test(false, 1)},
        {ZBUF_1, Zbuf(PSMZ24, true)},
        {ALPHA_1, tsAlpha(0, 2, 2, 2, 0x80)},
        {TEX0_1, Tex0(0, kFbw, PSMCT16, 10, 9)}},
       kSprite | kTsTme | kTsAbe | kTsFst,
       false,
       0,
       0,
       true},
  };
  return ways;
}

void Prepare(const Way& way) {
  Reset();
  tsGsDrawingContext(kWidth, kHeight, way.framePsm);
  std::vector<std::uint32_t> texels(64 * 64);
  for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = static_cast<std::uint32_t>(i * 2654435761u) | 0x80000000u;
  tsGsUpload(PSMCT32, kTexture, 1, 0, 0, 64, 64, texels.data(), texels.size() * 4);
  // Depth cleared to 0 with random indices in its top byte; a random CLUT and 16-bit source surface.
  std::vector<std::uint32_t> words(static_cast<std::size_t>(kWidth) * 64);
  for (int strip = 0; strip < kHeight / 64; ++strip) {
    for (std::size_t i = 0; i < words.size(); ++i) words[i] = static_cast<std::uint32_t>((i + strip) * 2246822519u);
    std::vector<std::uint32_t> depth(words);
    for (std::uint32_t& word : depth) word &= 0xFF000000u;
    tsGsUpload(PSMCT32, kZbp, kFbw, 0, 64 * strip, kWidth, 64, depth.data(), depth.size() * 4);
    tsGsUpload(PSMCT16S, kSurface, kFbw, 0, 64 * strip, kWidth, 64, words.data(), words.size() * 2);
  }
  tsGsUpload(PSMCT32, kClut, 1, 0, 0, 16, 16, texels.data(), 16 * 16 * 4);
  std::vector<std::pair<std::uint32_t, std::uint64_t>> registers = {
      {FRAME_1, Frame(way.framePsm)}, {ALPHA_1, tsAlpha(0, 1, 0, 1)}, {TEX1_1, 0}, {CLAMP_1, 0}};
  registers.insert(registers.end(), way.registers.begin(), way.registers.end());
  for (const auto& [reg, value] : registers) tsGsWrite({{reg, value}});
  gsFlushDrawing();
}

// The whole frame: a sprite, or a strip of two triangles with colours and texture coordinates along it.
std::vector<std::uint64_t> Packet(const Way& way) {
  if (way.halfColumns) {
    constexpr std::uint32_t kSprites = kWidth / 16;
    std::vector<std::uint64_t> q = {tsGifTag(kSprites, true, 0, 5, true, way.prim),
                                    RGBAQ | UV << 4 | XYZ2 << 8 | UV << 12 | XYZ2 << 16};
    for (std::uint64_t k = 0; k < kSprites; ++k) {
      const std::uint64_t x = 16 * k + 8;
      const std::uint64_t bottom = static_cast<std::uint64_t>(kHeight * 16) << 32;
      // Colour; the top corner and its texel; the bottom corner and its texel.
      q.insert(q.end(), {0x80 | 0x80ull << 32, 0x80 | 0x80ull << 32, (x - 8) * 16, 0, x * 16, 0, x * 16 | bottom, 0,
                         (x + 8) * 16 | bottom, 0});
    }
    return q;
  }
  if (way.smallTriangles) {
    std::vector<std::uint64_t> q;
    constexpr int kCorners[6][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 1}};
    for (int top = 0; top < kHeight; top += kCellHeight) {
      // A row of cells, one packet of its triangles' vertices.
      const int cells = (kWidth + kCellShift + kCellWidth - 1) / kCellWidth;
      q.insert(q.end(), {tsGifTag(static_cast<std::uint32_t>(6 * cells), top + kCellHeight >= kHeight, 0, 3, true, way.prim),
                         RGBAQ | UV << 4 | XYZ2 << 8});
      for (int cell = 0; cell < cells; ++cell) {
        for (int k = 0; k < 6; ++k) {
          const int x = std::max(0, cell * kCellWidth - kCellShift + kCorners[k][0] * kCellWidth);
          const int y = top + kCorners[k][1] * kCellHeight;
          const auto ux = static_cast<std::uint64_t>(x), uy = static_cast<std::uint64_t>(y);
          const std::uint64_t colour = (0x40 + 0x30 * k) | (0x90 - 0x10 * k) << 8 | 0x60ull << 16 | 0x80ull << 32;
          const std::uint64_t u = (ux * 16) >> way.uvShift, v = (uy * 16) >> way.uvShift;
          q.insert(q.end(), {colour & 0xFFFFFFFFu, colour >> 32, u | v << 32, 0, ux * 16 | uy * 16 << 32, 0x100000});
        }
      }
    }
    return q;
  }
  if ((way.prim & 7) == kSprite) {
    return {tsGifTag(1, true, 0, 3, true, way.prim),
            RGBAQ | XYZ2 << 4 | XYZ2 << 8,
            0x40 | 0x80ull << 32,
            0x20 | 0x80ull << 32,
            0,
            0,
            static_cast<std::uint64_t>(kWidth * 16) | static_cast<std::uint64_t>(kHeight * 16) << 32,
            0};
  }
  const int corners[4][2] = {{0, 0}, {kWidth, 0}, {0, kHeight}, {kWidth, kHeight}};
  std::vector<std::uint64_t> q = {tsGifTag(4, true, 0, 3, true, way.prim), RGBAQ | UV << 4 | XYZ2 << 8};
  for (int i = 0; i < 4; ++i) {
    const std::uint64_t x = static_cast<std::uint64_t>(corners[i][0]), y = static_cast<std::uint64_t>(corners[i][1]);
    const std::uint64_t colour = way.gouraud ? (0x40 + 0x30 * i) | (0x90 - 0x10 * i) << 8 | 0x60ull << 16 | 0x80ull << 32
                                             : 0x80 | 0x80ull << 32;
    const std::uint64_t u = (x * 16) >> way.uvShift, v = ((y * 16) >> way.uvShift) + way.vOffset;
    q.insert(q.end(), {colour & 0xFFFFFFFFu, colour >> 32, u | v << 32, 0, x * 16 | y * 16 << 32, 0x100000});
  }
  return q;
}

// The pixels a way draws in an iteration.
double PixelsOf(const Way& way) {
  return static_cast<double>(kWidth) * kHeight / (way.halfColumns ? 2 : 1);
}

int BytesPerPixel(const Way& way) {
  return way.framePsm == PSMCT32 ? 4 : 2;
}

// The instruction sets timed: the baseline, and AVX2 where the CPU runs it.
std::vector<GS_Simd> SimdSets() {
  std::vector<GS_Simd> sets = {GS_Simd::kBaseline};
  if (GS_SimdLevel::Widest() == GS_Simd::kAvx2) sets.push_back(GS_Simd::kAvx2);
  return sets;
}

void BM_Way(benchmark::State& state) {
  const Way& way = Ways()[static_cast<std::size_t>(state.range(0))];
  const auto simd = static_cast<GS_Simd>(state.range(1));
  if (!GS_SimdLevel::Use(simd)) {
    state.SkipWithError("the CPU does not run this instruction set");
    return;
  }
  Prepare(way);
  const std::vector<std::uint64_t> packet = Packet(way);
  for (auto _ : state) {
    Transfer(3, packet.data(), static_cast<std::uint32_t>(packet.size() / 2));
    gsFlushDrawing();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(PixelsOf(way)));
  state.SetLabel(way.name);
  GS_SimdLevel::Use(GS_SimdLevel::Widest());
}

void BM_MemcpyReference(benchmark::State& state) {
  const std::size_t bytes = static_cast<std::size_t>(kWidth) * kHeight * static_cast<std::size_t>(state.range(0));
  std::vector<std::uint8_t> source(bytes, 1), frame(bytes);
  for (auto _ : state) {
    std::memcpy(frame.data(), source.data(), frame.size());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}

BENCHMARK(BM_Way)->ArgsProduct({benchmark::CreateDenseRange(0, static_cast<int>(Ways().size()) - 1, 1), {static_cast<int>(GS_Simd::kBaseline), static_cast<int>(GS_Simd::kAvx2)}})->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MemcpyReference)->Arg(2)->Arg(4)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  GS_BandWorkers::Instance().Limit(1);
  bnMedianRecorder recorder;
  benchmark::RunSpecifiedBenchmarks(&recorder);
  benchmark::Shutdown();
  std::printf("\n640x448 frame per iteration on one thread (CPU time), beside memcpy of the bytes drawn in the same "
              "run:\n");
  for (std::size_t k = 0; k < Ways().size(); ++k) {
    const Way& way = Ways()[k];
    const double pixels = PixelsOf(way);
    const double referenceMs = recorder.CpuMedian("BM_MemcpyReference/" + std::to_string(BytesPerPixel(way))) *
                               pixels / (static_cast<double>(kWidth) * kHeight);
    for (GS_Simd simd : SimdSets()) {
      const double oursMs =
          recorder.CpuMedian("BM_Way/" + std::to_string(k) + "/" + std::to_string(static_cast<int>(simd)));
      if (oursMs <= 0.0 || referenceMs <= 0.0) continue;
      std::printf("  %-88s %-8s %7.1f Mpixels/s; memcpy %7.1f Mpixels/s; ratio %5.1fx slower\n", way.name,
                  GS_SimdLevel::Name(simd), pixels / (oursMs * 1000.0), pixels / (referenceMs * 1000.0),
                  oursMs / referenceMs);
    }
  }
  return 0;
}
