/*
 * Feeds hand-built GIF packets to Transfer and checks what they leave in the registers and in
 * local memory. Packets are vectors of 64-bit words, two to a quadword, with the tag first and its
 * register descriptors in the second word. VertexPacket makes random vertex packets and
 * DrawVertexPacket sends one in pieces of a given size, so the results of different cuts can be
 * compared. The GS state is global, so the register and drawing tests begin each run with Reset.
 */
#include "platform/gs/GS_Gif.h"

#include "platform/gs/GS_Registers.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/gs/GS_Testing.h"
#include "tests/support/TS_GsPackets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <vector>

namespace {

using namespace platform::gs;

TEST(GSGif, PackedRegistersTakeTheirFieldsAndQFromSt) {
  Reset();
  tsGsDrawingContext();
  // PRE sets PRIM (sprite); PACKED ST (with Q 0.5), RGBAQ, XYZ2 ×2; then a REGLIST of two registers.
  const std::uint64_t regs = ST | RGBAQ << 4 | XYZ2 << 8;
  // Two loops of three descriptors take six data quadwords; with both tags and the single REGLIST
  // quadword, which holds two 64-bit values, that makes nine. PACKED RGBAQ carries no Q, so the
  // 0.5 expected in the register's upper half has to come from the ST before it.
  std::vector<std::uint64_t> q = {
      tsGifTag(2, false, 0, 3, true, kSprite),
      regs,
      std::bit_cast<std::uint32_t>(0.25f) | static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(0.75f)) << 32,
      std::bit_cast<std::uint32_t>(0.5f),
      1 | 2ull << 32,  // R 1, G 2
      3 | 4ull << 32,  // B 3, A 4
      0,
      0,
      std::bit_cast<std::uint32_t>(0.25f) | static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(0.75f)) << 32,
      std::bit_cast<std::uint32_t>(0.5f),
      1 | 2ull << 32,
      3 | 4ull << 32,
      32 | 48ull << 32,  // X 2, Y 3
      0,
      tsGifTag(1, true, 1, 2),
      CLAMP_1 | static_cast<std::uint64_t>(CLAMP_2) << 4,
      0x123456,
      0x7F,
  };
  Transfer(1, q.data(), static_cast<std::uint32_t>(q.size() / 2));
  EXPECT_EQ(ReadRegister(PRIM), kSprite);
  EXPECT_EQ(ReadRegister(RGBAQ), 0x04030201ull | static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(0.5f)) << 32);
  EXPECT_EQ(ReadRegister(CLAMP_1), 0x123456u);
  EXPECT_EQ(ReadRegister(CLAMP_2), 0x7Fu);
  EXPECT_EQ(ReadLocalPixel(0, 0, 1, 1, 2), 0x04030201u);  // the sprite (0,0)-(2,3)
  // The sprite's right edge is exclusive: x 32 / 16 = 2 is the first column left undrawn.
  EXPECT_EQ(ReadLocalPixel(0, 0, 1, 2, 2), 0u);
}

TEST(GSGif, PacketsSplitAnywhereBehaveAsOne) {
  std::vector<std::uint64_t> q{tsGifTag(3, true, 0, 1), 0xE, 1, FOGCOL, 2, TEXA, 3, FRAME_2};
  // The packet is four quadwords, a tag and three A+D writes, so splits 0 and 4 also pass an empty
  // piece, and split 1 parts the tag from its data.
  for (std::uint32_t split = 0; split <= 4; ++split) {
    Reset();
    Transfer(2, q.data(), split);
    Transfer(2, q.data() + 2 * split, 4 - split);
    EXPECT_EQ(ReadRegister(FOGCOL), 1u);
    EXPECT_EQ(ReadRegister(TEXA), 2u);
    EXPECT_EQ(ReadRegister(FRAME_2), 3u);
  }
}

// A PACKED packet of `vertices` random ST, RGBAQ, XYZF2 vertices inside a 64 x 64 frame, the register list
// repeated `triples` times per loop; some XYZF2 carry ADC (no kick).
std::vector<std::uint64_t> VertexPacket(std::uint32_t kind, std::uint32_t vertices, std::uint32_t triples,
                                        std::uint32_t& seed) {
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  // Each triple takes 12 bits of descriptors, so at most five fit in the 64-bit word.
  std::uint64_t regs = 0;
  for (std::uint32_t t = 0; t < triples; ++t)
    regs |= static_cast<std::uint64_t>(ST | RGBAQ << 4 | XYZF2 << 8) << (12 * t);
  // vertices must be a multiple of triples, or the loop count rounds down and the tag covers fewer
  // vertices than the packet holds.
  std::vector<std::uint64_t> q = {tsGifTag(vertices / triples, true, 0, 3 * triples, true, tsPrim(kind, kTsIip)), regs};
  for (std::uint32_t v = 0; v < vertices; ++v) {
    q.push_back(tsSt(static_cast<float>(next() % 100) / 64.0f, 0.5f));
    q.push_back(std::bit_cast<std::uint32_t>(1.0f + static_cast<float>(next() % 8)));
    q.push_back((next() % 32) | static_cast<std::uint64_t>(next() % 32) << 32);
    q.push_back((next() % 32) | static_cast<std::uint64_t>(0x80) << 32);
    q.push_back((next() % 1024) | static_cast<std::uint64_t>(next() % 1024) << 32);
    const bool noKick = next() % 8 == 0;
    q.push_back(static_cast<std::uint64_t>(next() % 4096) << 4 | static_cast<std::uint64_t>(next() % 256) << 36 |
                static_cast<std::uint64_t>(noKick) << 47);
  }
  return q;
}

struct DrawnState {
  std::vector<std::uint32_t> frame;
  std::vector<std::uint64_t> registers;
  bool operator==(const DrawnState&) const = default;
};

DrawnState DrawVertexPacket(const std::vector<std::uint64_t>& packet, std::uint32_t pieceQuadwords,
                            std::uint64_t xyOffset) {
  Reset();
  tsGsDrawingContext();
  tsGsWrite({{ALPHA_1, 0x2u << 2 | 0x2u << 4 | 0x1u << 6 | 0x80ull << 32}});  // additive: overdraw shows
  tsGsWrite({{XYOFFSET_1, xyOffset}});
  const std::uint32_t quadwords = static_cast<std::uint32_t>(packet.size() / 2);
  // The last piece may be short: 150 vertices make 451 quadwords, which in fives leaves a piece of
  // one.
  for (std::uint32_t at = 0; at < quadwords; at += pieceQuadwords)
    Transfer(1, packet.data() + 2 * at, std::min(pieceQuadwords, quadwords - at));
  DrawnState drawn;
  for (std::uint32_t word = 0; word < 4096; ++word) drawn.frame.push_back(ReadLocalWord(word));
  for (std::uint32_t reg : {PRIM, RGBAQ, ST, XYZF2, XYZF3}) drawn.registers.push_back(ReadRegister(reg));
  return drawn;
}

TEST(GSGif, VertexPacketsDrawTheSameWholeAsQuadwordByQuadword) {
  // Whole, the packet's vertices are written as runs; a quadword at a time, each goes through its register
  // descriptor. Strips long enough to wrap the vertex queue, fans, lists, line strips and sprites.
  // A window offset past some vertices puts them at negative window coordinates.
  const std::uint64_t offset = 8 * 16 | std::uint64_t{20 * 16} << 32;
  const struct {
    std::uint32_t kind, vertices, triples;
    std::uint64_t xyOffset;
  } cases[] = {
      {kTriangleStrip, 150, 1, 0},     {kTriangleFan, 40, 1, 0}, {kTriangle, 30, 1, 0},
      {kLineStrip, 100, 1, 0},         {kSprite, 24, 2, 0},      {kTriangleStrip, 36, 4, 0},
      {kTriangleStrip, 60, 1, offset}, {kPoint, 30, 1, offset},  {kLine, 30, 1, 0},
  };
  // The seed runs on from case to case, so each packet has its own vertices yet every run of the
  // test repeats them.
  std::uint32_t seed = 99;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << c.kind << ", " << c.vertices << " vertices");
    const std::vector<std::uint64_t> packet = VertexPacket(c.kind, c.vertices, c.triples, seed);
    // A piece size of 1 << 20 exceeds every packet here, so this is a single Transfer.
    const DrawnState whole = DrawVertexPacket(packet, 1u << 20, c.xyOffset);
    EXPECT_EQ(whole, DrawVertexPacket(packet, 1, c.xyOffset));
    // The first piece of five holds the tag, one whole vertex and only the ST of the next.
    EXPECT_EQ(whole, DrawVertexPacket(packet, 5, c.xyOffset)) << "pieces that cut vertices";
    // Without this, frames left equally blank would pass the comparisons.
    EXPECT_NE(std::count(whole.frame.begin(), whole.frame.end(), 0u), 4096) << "something was drawn";
  }
}

TEST(GSGif, SignalAndFinishShowInCsr) {
  Reset();
  // The upper half of SIGNAL is a mask over the ID in the lower half: 0x12345678 under 0xFFFF0000
  // leaves 0x12340000.
  tsGsWrite({{SIGNAL, 0x12345678 | 0xFFFF0000ull << 32}, {FINISH, 0}});
  EXPECT_EQ(ReadPrivileged(SIGLBLID_ADDRESS) & 0xFFFFFFFF, 0x12340000u);
  EXPECT_EQ(ReadPrivileged(CSR_ADDRESS) & 3, 3u);
  // Writing a one clears that event bit alone, so 3 becomes 2 and FINISH stays raised.
  WritePrivileged(CSR_ADDRESS, 1);
  EXPECT_EQ(ReadPrivileged(CSR_ADDRESS) & 3, 2u);
}

TEST(GSGifDeathTest, BadPathsAndAddressesFail) {
  // EXPECT_EXIT runs its statement in a child process, so the exit does not end the test program.
  EXPECT_EXIT(Transfer(4, nullptr, 0), ::testing::ExitedWithCode(1), "gs: GIF path 4 does not exist");
  EXPECT_EXIT(WritePrivileged(0x12000004, 0), ::testing::ExitedWithCode(1), "gs: no privileged register at 0x12000004");
}

}  // namespace
