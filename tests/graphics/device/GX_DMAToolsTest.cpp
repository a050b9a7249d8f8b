#include "graphics/device/GX_DMATools.h"

#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "platform/dma/DMA_Controller.h"
#include "platform/ee/EE_Memory.h"
#include "platform/vu/VU_Microprogram.h"
#include "platform/vu/VU_Unit.h"
#include "platform/vu/VU_VertexPacketFormat.h"
#include "tests/support/TS_GraphicsPackets.h"
#include "tests/support/TS_Microprograms.h"
#include "tests/support/TS_PlatformReset.h"
#include "tests/support/TS_TaskBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <vector>

namespace {

namespace vp = platform::vu::packet;

// One strip batch as the renderer finds it in VU1 data memory when the chain's MSCNT runs it.
struct CapturedBatch {
  std::uint32_t itop;
  std::uint32_t header[2];
  std::vector<std::uint32_t> slots;  // 3 quadwords (12 words) per strip vertex
  std::uint32_t kickMask;
};
std::vector<CapturedBatch> g_batches;
std::uint32_t g_templates[8];

// Stands in for the renderer at micro address 0: MSCAL (before the called chain runs) only sets the resume
// point; each MSCNT keeps its batch and the templates.
void gxTestGridCapture(platform::vu::MicroprogramContext& c) {
  c.resume = 1;
  if (c.entry == 0) return;
  std::memcpy(g_templates, c.Quadword(vp::kPolygonTag), 32);
  CapturedBatch batch{c.itop, {c.Quadword(c.itop)[0], c.Quadword(c.itop)[1]}, {}, 0};
  const std::uint32_t vertices = batch.header[0] & 0x7FFF;
  for (std::uint32_t q = 0; q < 3 * vertices; ++q) {
    const std::uint32_t* w = c.Quadword(c.itop + 1 + q);
    batch.slots.insert(batch.slots.end(), w, w + 4);
  }
  batch.kickMask = c.Quadword(vp::KickMaskAddress(c.itop, vertices))[0];
  g_batches.push_back(std::move(batch));
}
const platform::vu::MicroprogramRegistration s_capture("gxTestGridCapture", gxTestGridCapture);

constexpr std::uint32_t kDmaId(std::uint32_t word) {
  return (word >> 28) & 7;
}

// A small grid in memory the DMA channel may read: 3 rows of 30 columns, rows 32 vertices apart.
struct Grid {
  static constexpr int kColumns = 30;
  static constexpr int kRows = 3;
  static constexpr int kStride = 32;
  mlVector4D* positions;
  std::uint32_t* colours;
  mlVector2D* texture;

  explicit Grid(std::uint8_t* memory) {
    positions = new (memory) mlVector4D[kRows * kStride];
    colours = reinterpret_cast<std::uint32_t*>(memory + 0x4000);
    texture = new (memory + 0x8000) mlVector2D[kRows * kStride];
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kStride; ++c) {
        const int i = r * kStride + c;
        positions[i] = mlVector4D(static_cast<float>(c), static_cast<float>(r), 0.5f * c * r, 1.0f);
        colours[i] = static_cast<std::uint32_t>(c) | static_cast<std::uint32_t>(r) << 8 | 0x80070000u;
        texture[i] = mlVector2D(0.25f * c, 0.125f * r);
      }
    }
  }
};

class DMATools : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetPlatform();
    g_batches.clear();
  }
};

TEST_F(DMATools, RenderCallsTheChainWithTheProgramAtZero) {
  ts::TaskBuffer list;
  const std::uint32_t* chain = reinterpret_cast<const std::uint32_t*>(ts::LowArena());
  gxDMATools::Render(chain);
  ASSERT_EQ(list.Used(), 1);
  EXPECT_EQ(list.words[0], 0x50000000u) << "CALL, QWC 0";
  EXPECT_EQ(list.words[1], ts::LowArenaAddress());
  EXPECT_EQ(list.words[2], 0x14000000u) << "MSCAL 0";
  EXPECT_EQ(list.words[3], 0x11000000u) << "FLUSH";
}

// The chain's batches read back from its tags: the first column each position reference starts at, the
// columns it takes, the GIF word and the VU buffer it goes to.
TEST_F(DMATools, GridColumnsGoInBatchesOfThirteenSharingAnEdge) {
  struct Case {
    int columns;
    std::vector<int> firsts;
    std::vector<int> counts;
  };
  const Case cases[] = {{30, {0, 12, 24}, {13, 13, 6}}, {13, {0}, {13}}, {14, {0, 12}, {13, 2}},
                        {25, {0, 12}, {13, 13}},        {2, {0}, {2}},   {1, {}, {}}};
  const mlVector4D* positions = new (ts::LowArena()) mlVector4D[2 * 32];
  for (const Case& c : cases) {
    SCOPED_TRACE(c.columns);
    const int words = gxDMATools::GetGridChainWords(c.columns, 2, false, false);
    std::vector<std::uint32_t> chain(static_cast<std::size_t>(words) + 4, 0xDEADBEEF);
    std::uint32_t* end = gxDMATools::SendVertexDataToVU1FromGrid(chain.data(), words, positions, nullptr, nullptr,
                                                                 nullptr, c.columns, 32, 2);
    ASSERT_EQ(end, chain.data() + words);
    EXPECT_EQ(chain[words], 0xDEADBEEFu) << "nothing past the end";
    EXPECT_EQ(kDmaId(end[-4]), platform::dma::kRet);

    std::vector<int> firsts, counts;
    std::uint32_t expectedBase = vp::BufferAddress(0);
    for (const std::uint32_t* at = chain.data() + 20; at < end - 4;) {
      // Batch header: CNT of one quadword, ITOP and the vertex count with EOP.
      ASSERT_EQ(kDmaId(at[0]), platform::dma::kCnt);
      const std::uint32_t base = (at[2] & 0x3FF) + 1;
      EXPECT_EQ(base, expectedBase);
      expectedBase = base == vp::BufferAddress(2) ? vp::BufferAddress(0) : base + vp::kBufferSize;
      const std::uint32_t gifWord = at[4];
      at += 8;
      // Two position references.
      ASSERT_EQ(kDmaId(at[0]), platform::dma::kRef);
      const auto* first = static_cast<const mlVector4D*>(platform::ee::FromBus(at[1]));
      const int n = static_cast<int>(at[0] & 0xFFFF);
      firsts.push_back(static_cast<int>(first - positions));
      counts.push_back(n);
      EXPECT_EQ(gifWord, 0x8000u | static_cast<std::uint32_t>(2 * n));
      at += 8;
      // The kick mask right after the last strip vertex, then MSCNT.
      EXPECT_EQ(at[3] & 0x3FF, base + 6 * n + 3);
      EXPECT_EQ(at[4], 0xC000u);
      EXPECT_EQ(at[5], 0x17000000u);
      at += 8;
    }
    EXPECT_EQ(firsts, c.firsts);
    EXPECT_EQ(counts, c.counts);
  }
}

// The chain run by the DMA channel and VIF1 as the water's draw does: each batch reaches VU1 as the strip
// the renderer expects (texture coordinate with q 1.0, colour, position per vertex, rows alternating).
TEST_F(DMATools, GridChainPutsEachStripVertexInItsSlots) {
  std::uint8_t* arena = ts::LowArena();
  Grid grid(arena + 0x20000);
  auto* chain = reinterpret_cast<std::uint32_t*>(arena + 0x40000);
  const int words = gxDMATools::GetGridChainWords(Grid::kColumns, Grid::kRows, true, true);
  gxDMATools::SendVertexDataToVU1FromGrid(chain, words, grid.positions, nullptr, grid.colours, grid.texture,
                                          Grid::kColumns, Grid::kStride, Grid::kRows);

  const std::vector<std::uint32_t> image = ts::ProgramImage("gxTestGridCapture", 2);
  platform::vu::Vu1().WriteMicro(0, image.data(), image.size() * 4, "test");
  auto* list = reinterpret_cast<std::uint32_t*>(arena);
  startVU1Task = currentVU1Task = list;
  currentVU1TaskEnd = list + 64;
  gxDMATools::Render(chain);
  std::uint32_t* end = currentVU1Task;
  startVU1Task = currentVU1Task = currentVU1TaskEnd = nullptr;
  end[0] = platform::dma::kEnd << 28;
  end[1] = end[2] = end[3] = 0;
  ts::Packets start(ts::LowArenaAddress());
  ts::RunChain(start);

  EXPECT_EQ(g_templates[0], 0x8005u) << "fan template: NLOOP 5, EOP";
  EXPECT_EQ(g_templates[4], 0x8000u) << "strip template: NLOOP 0, EOP";
  EXPECT_EQ(g_templates[1], (0x5Du << 15) | (1u << 14) | (3u << 28));
  EXPECT_EQ(g_templates[5], (0x5Cu << 15) | (1u << 14) | (3u << 28));
  EXPECT_EQ(g_templates[2], 0x412u);

  const int firsts[] = {0, 12, 24};
  ASSERT_EQ(g_batches.size(), 6u) << "two row pairs of three batches";
  for (std::size_t b = 0; b < g_batches.size(); ++b) {
    SCOPED_TRACE(b);
    const CapturedBatch& batch = g_batches[b];
    const int row = static_cast<int>(b / 3);
    const int first = firsts[b % 3];
    const int n = std::min(13, Grid::kColumns - first);
    EXPECT_EQ(batch.itop, vp::BufferAddress(static_cast<std::uint32_t>(b % 3)) - 1);
    EXPECT_EQ(batch.header[0], 0x8000u | static_cast<std::uint32_t>(2 * n));
    EXPECT_EQ(batch.header[1], 0u);
    EXPECT_EQ(batch.kickMask & 0xFFFF, 0xC000u);
    for (int v = 0; v < 2 * n; ++v) {
      const int i = (row + v % 2) * Grid::kStride + first + v / 2;
      const std::uint32_t* slot = batch.slots.data() + 12 * v;
      float st[3], xyz[3];
      std::memcpy(st, slot, sizeof st);
      std::memcpy(xyz, slot + 8, sizeof xyz);
      EXPECT_EQ(st[0], grid.texture[i].x);
      EXPECT_EQ(st[1], grid.texture[i].y);
      EXPECT_EQ(st[2], 1.0f) << "q from the row register";
      const std::uint32_t colour = grid.colours[i];
      EXPECT_EQ(slot[4], colour & 0xFF);
      EXPECT_EQ(slot[5], (colour >> 8) & 0xFF);
      EXPECT_EQ(slot[6], (colour >> 16) & 0xFF);
      EXPECT_EQ(slot[7], colour >> 24);
      EXPECT_EQ(xyz[0], grid.positions[i].x);
      EXPECT_EQ(xyz[1], grid.positions[i].y);
      EXPECT_EQ(xyz[2], grid.positions[i].z);
    }
  }
}

// Normals take the colours' slots when no colours are given; neither leaves those slots out of the chain.
TEST_F(DMATools, NormalsReplaceMissingColoursAndSizeIsExact) {
  const mlVector4D* positions = new (ts::LowArena()) mlVector4D[2 * 16];
  const mlVector4D* normals = positions + 2 * 16;
  for (const bool withNormals : {true, false}) {
    const int words = gxDMATools::GetGridChainWords(14, 2, withNormals, false);
    std::vector<std::uint32_t> chain(static_cast<std::size_t>(words));
    std::uint32_t* end = gxDMATools::SendVertexDataToVU1FromGrid(
        chain.data(), words, positions, withNormals ? normals : nullptr, nullptr, nullptr, 14, 16, 2);
    EXPECT_EQ(end, chain.data() + words);
    // Header 5, two batches of 6 quadwords (+2 normal references each), trailer 1.
    EXPECT_EQ(words, 4 * (5 + 2 * (withNormals ? 8 : 6) + 1));
    if (withNormals) {
      const std::uint32_t* reference = chain.data() + 20 + 16;  // first batch, after header and positions
      EXPECT_EQ(platform::ee::FromBus(reference[1]), normals);
      EXPECT_EQ(reference[3] & 0x3FF, vp::BufferAddress(0) + 1);
    }
  }
}

TEST_F(DMATools, GridChainLargerThanItsBufferIsFatal) {
  const mlVector4D* positions = new (ts::LowArena()) mlVector4D[33 * 36];
  const int words = gxDMATools::GetGridChainWords(33, 33, true, false);
  std::vector<std::uint32_t> chain(static_cast<std::size_t>(words));
  EXPECT_EXIT(
      gxDMATools::SendVertexDataToVU1FromGrid(chain.data(), words - 1, positions, nullptr,
                                              reinterpret_cast<const std::uint32_t*>(positions), nullptr, 33, 36, 33),
      ::testing::ExitedWithCode(1), "the chain of a 33 x 33 vertex grid takes 3096 words, the buffer holds 3095");
}

}  // namespace
