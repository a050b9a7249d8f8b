#include "platform/gs/GS_Swizzle.h"

#include "platform/gs/GS_Synthesiser.h"
#include "platform/gs/GS_Testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

namespace {

using namespace platform::gs;

// The GS's own block numbering inside a page, as texture code writes it down.
constexpr int kBlocksCT32[32] = {0, 1, 4,  5,  16, 17, 20, 21, 2,  3,  6,  7,  18, 19, 22, 23,
                                 8, 9, 12, 13, 24, 25, 28, 29, 10, 11, 14, 15, 26, 27, 30, 31};
constexpr int kBlocksCT16[32] = {0,  2,  8,  10, 1,  3,  9,  11, 4,  6,  12, 14, 5,  7,  13, 15,
                                 16, 18, 24, 26, 17, 19, 25, 27, 20, 22, 28, 30, 21, 23, 29, 31};

TEST(GSSwizzle, BlockNumbersFollowTheTextureTables) {
  EXPECT_EQ(gsBlockInPage(PSMCT32, 0, 8), 2);
  EXPECT_EQ(gsBlockInPage(PSMCT16, 16, 0), 2);
  struct Case {
    std::uint32_t psm;
    const int* table;
    int perRow, blockWidth, blockHeight;
  } cases[] = {{PSMCT32, kBlocksCT32, 8, 8, 8},
               {PSMCT24, kBlocksCT32, 8, 8, 8},
               {PSMT8, kBlocksCT32, 8, 16, 16},
               {PSMCT16, kBlocksCT16, 4, 16, 8},
               {PSMT4, kBlocksCT16, 4, 32, 16}};
  for (const Case& c : cases) {
    for (int i = 0; i < 32; ++i) {
      const int bx = i % c.perRow, by = i / c.perRow;
      EXPECT_EQ(gsBlockInPage(c.psm, bx * c.blockWidth + 1, by * c.blockHeight + 1), c.table[i])
          << "psm " << c.psm << " block position " << i;
    }
  }
}

TEST(GSSwizzle, EveryPixelOfAPageHasItsOwnPlace) {
  for (std::uint32_t psm : {PSMCT32, PSMCT16, PSMCT16S, PSMT8, PSMT4, PSMZ32, PSMZ16, PSMZ16S}) {
    const GS_PsmLayout& layout = *gsLayout(psm);
    const int pixels = layout.pageWidth * layout.pageHeight;
    std::set<std::uint32_t> seen(layout.pageOffsets, layout.pageOffsets + pixels);
    EXPECT_EQ(static_cast<int>(seen.size()), pixels) << "psm " << psm;
    EXPECT_EQ(*seen.rbegin(), static_cast<std::uint32_t>(pixels - 1)) << "psm " << psm;
  }
}

TEST(GSSwizzle, DepthPagesAreColourPagesTurnedRound) {
  Reset();
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) WriteLocalPixel(PSMZ32, 64, 1, x, y, static_cast<std::uint32_t>(x | y << 8));
  }
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 64; ++x) {
      ASSERT_EQ(ReadLocalPixel(PSMCT32, 64, 1, x ^ 32, y ^ 16), static_cast<std::uint32_t>(x | y << 8))
          << x << "," << y;
    }
  }
  // The 16-bit depth formats turn their colour pages round the same way, block by block.
  for (auto [depth, colour] : {std::pair{PSMZ16, PSMCT16}, std::pair{PSMZ16S, PSMCT16S}}) {
    for (int i = 0; i < 32; ++i) {
      const int x = (i % 4) * 16, y = (i / 4) * 8;
      EXPECT_EQ(gsBlockInPage(depth, x, y), gsBlockInPage(colour, x, y) ^ 24);
    }
  }
}

TEST(GSSwizzle, HighBitFormatsLiveInTheTopOfColourWords) {
  Reset();
  WriteLocalPixel(PSMCT32, 0, 1, 5, 3, 0x11223344);
  WriteLocalPixel(PSMT8H, 0, 1, 5, 3, 0xAB);
  EXPECT_EQ(ReadLocalPixel(PSMCT32, 0, 1, 5, 3), 0xAB223344u);
  WriteLocalPixel(PSMT4HL, 0, 1, 5, 3, 0x5);
  EXPECT_EQ(ReadLocalPixel(PSMCT32, 0, 1, 5, 3), 0xA5223344u);
  WriteLocalPixel(PSMT4HH, 0, 1, 5, 3, 0xC);
  EXPECT_EQ(ReadLocalPixel(PSMCT32, 0, 1, 5, 3), 0xC5223344u);
  EXPECT_EQ(ReadLocalPixel(PSMT4HL, 0, 1, 5, 3), 0x5u);
  EXPECT_EQ(ReadLocalPixel(PSMT4HH, 0, 1, 5, 3), 0xCu);
  // A 24-bit colour write keeps the top byte that the high-bit formats use.
  WriteLocalPixel(PSMCT24, 0, 1, 5, 3, 0x998877);
  EXPECT_EQ(ReadLocalPixel(PSMCT32, 0, 1, 5, 3), 0xC5998877u);
  EXPECT_EQ(ReadLocalPixel(PSMT8H, 0, 1, 5, 3), 0xC5u);
}

TEST(GSSwizzle, LastBlockOfARectangle) {
  const GS_PsmLayout& ct32 = *gsLayout(PSMCT32);
  EXPECT_EQ(gsLastBlock(ct32, 100, 1, 0, 0, 7, 7), 100u);
  EXPECT_EQ(gsLastBlock(ct32, 100, 1, 0, 0, 15, 15), 103u);
  EXPECT_EQ(gsLastBlock(ct32, 0, 10, 0, 0, 639, 447), 14u * 10 * 32 - 1);
  // The depth arrangement puts block 31 at the top left of a page.
  EXPECT_EQ(gsLastBlock(*gsLayout(PSMZ32), 0, 1, 0, 0, 7, 7), 24u);
}

// The last block is the highest block any pixel of the rectangle lives in, for every format, rectangles that
// start and end anywhere in a page, and buffers of odd widths.
TEST(GSSwizzle, LastBlockIsTheHighestBlockOfAnyPixel) {
  std::mt19937 random(7);
  for (const std::uint32_t psm :
       {PSMCT32, PSMCT24, PSMCT16, PSMCT16S, PSMT8, PSMT4, PSMT8H, PSMT4HL, PSMT4HH, PSMZ32, PSMZ24, PSMZ16, PSMZ16S}) {
    const GS_PsmLayout& layout = *gsLayout(psm);
    for (int trial = 0; trial < 300; ++trial) {
      const std::uint32_t bp = random() % 64, bw = 1 + random() % 5;
      const int width = static_cast<int>(bw) * 64;
      const int x0 = static_cast<int>(random() % static_cast<std::uint32_t>(width));
      const int y0 = static_cast<int>(random() % 200);
      const int x1 = x0 + static_cast<int>(random() % static_cast<std::uint32_t>(width - x0));
      const int y1 = y0 + static_cast<int>(random() % 140);
      std::uint32_t highest = 0;
      for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
          highest = std::max(highest, gsPixelIndex(layout, bp, bw, x, y) / layout.elementsPerBlock);
        }
      }
      ASSERT_EQ(gsLastBlock(layout, bp, bw, x0, y0, x1, y1), highest)
          << "PSM 0x" << std::hex << psm << std::dec << " bw " << bw << " (" << x0 << "," << y0 << ")-(" << x1 << ","
          << y1 << ")";
    }
  }
}

// The formats of 16 bits and more find a pixel from a part of its row and a part of its column, over many pages,
// odd buffer widths and buffers that run past the end of memory; the 8- and 4-bit ones mix the two and do not.
TEST(GSSwizzle, SplitIndexIsThePixelIndex) {
  struct Case {
    std::uint32_t psm;
    bool splits;
  } cases[] = {{PSMCT32, true}, {PSMCT24, true}, {PSMCT16, true}, {PSMCT16S, true}, {PSMT8, false},
               {PSMT4, false},  {PSMT8H, true},  {PSMT4HL, true}, {PSMT4HH, true},  {PSMZ32, true},
               {PSMZ24, true},  {PSMZ16, true},  {PSMZ16S, true}};
  std::mt19937 random(11);
  for (const Case& c : cases) {
    const GS_PsmLayout& layout = *gsLayout(c.psm);
    ASSERT_EQ(layout.columnOffsets != nullptr, c.splits) << "PSM 0x" << std::hex << c.psm;
    if (!c.splits) continue;
    for (int trial = 0; trial < 2000; ++trial) {
      const std::uint32_t bp = trial % 3 == 0 ? kBlockCount - 1 - random() % 64 : random() % kBlockCount;
      const std::uint32_t bw = random() % 64;
      const int x = static_cast<int>(random() % 2048), y = static_cast<int>(random() % 2048);
      const GS_SplitIndex split(layout, bp, bw);
      ASSERT_EQ(split.Row(y) + split.Column(x), gsPixelIndex(layout, bp, bw, x, y))
          << "PSM 0x" << std::hex << c.psm << std::dec << " bp " << bp << " bw " << bw << " (" << x << "," << y << ")";
    }
  }
}

// A row made by the buffer's row maker finds every pixel where the row index made from the layout finds it, in every
// format, for buffers anywhere (up to the top of memory, where the indices wrap), of any width, at any row.
TEST(GSSwizzle, RowMakerRowsAreTheRowIndices) {
  const std::uint32_t psms[] = {PSMCT32, PSMCT24, PSMCT16, PSMCT16S, PSMT8, PSMT4, PSMT8H,
                                PSMT4HL, PSMT4HH, PSMZ32,  PSMZ24,   PSMZ16, PSMZ16S};
  std::mt19937 random(13);
  for (const std::uint32_t psm : psms) {
    const GS_PsmLayout& layout = *gsLayout(psm);
    for (int trial = 0; trial < 2000; ++trial) {
      const std::uint32_t bp = trial % 3 == 0 ? kBlockCount - 1 - random() % 64 : random() % kBlockCount;
      const std::uint32_t bw = random() % 64;
      const int y = static_cast<int>(random() % 2048);
      const GS_RowIndex made = GS_RowMaker(layout, bp, bw).Row(y), expected(layout, bp, bw, y);
      for (const int x : {0, 1, static_cast<int>(random() % 2048), 2047}) {
        ASSERT_EQ(made.Index(x), expected.Index(x))
            << "PSM 0x" << std::hex << psm << std::dec << " bp " << bp << " bw " << bw << " (" << x << "," << y << ")";
      }
    }
  }
}

// Four pixels of a row from a multiple of 4 lie at the first one's element index plus the quad offsets, in every
// format the GS draws into, anywhere in a buffer of any width.
TEST(GSSwizzle, QuadOffsetsPlaceFourPixelsFromAMultipleOfFour) {
  std::mt19937 random(12);
  for (const std::uint32_t psm : {PSMCT32, PSMCT24, PSMCT16, PSMCT16S, PSMZ32, PSMZ24, PSMZ16, PSMZ16S}) {
    const GS_PsmLayout& layout = *gsLayout(psm);
    const std::uint32_t* offsets = gsQuadOffsets(layout);
    for (int trial = 0; trial < 4000; ++trial) {
      const std::uint32_t bp = random() % 8192, bw = 1 + random() % 16;
      const int x = static_cast<int>(random() % (bw * 64)) & ~3, y = static_cast<int>(random() % 512);
      const std::uint32_t first = gsPixelIndex(layout, bp, bw, x, y);
      for (int k = 1; k < 4; ++k) {
        ASSERT_EQ(first + offsets[k], gsPixelIndex(layout, bp, bw, x + k, y))
            << "PSM 0x" << std::hex << psm << std::dec << " bw " << bw << " (" << x << "+" << k << "," << y << ")";
      }
    }
  }
}

// The two quads of eight pixels of a row from a multiple of 8 share no 32-bit word in any format the GS draws into:
// the eight are read together and written back as two quads, so a word of both would lose the first quad's pixels.
TEST(GSSwizzle, TheTwoQuadsOfEightPixelsShareNoWord) {
  std::mt19937 random(13);
  for (const std::uint32_t psm : {PSMCT32, PSMCT24, PSMCT16, PSMCT16S, PSMZ32, PSMZ24, PSMZ16, PSMZ16S}) {
    const GS_PsmLayout& layout = *gsLayout(psm);
    const std::uint32_t wordShift = layout.bits == 16 ? 1 : 0;
    for (int trial = 0; trial < 4000; ++trial) {
      const std::uint32_t bp = random() % 8192, bw = 1 + random() % 16;
      const int x = static_cast<int>(random() % (bw * 64)) & ~7, y = static_cast<int>(random() % 512);
      std::set<std::uint32_t> low;
      for (int k = 0; k < 4; ++k) low.insert(gsPixelIndex(layout, bp, bw, x + k, y) >> wordShift);
      for (int k = 4; k < 8; ++k) {
        ASSERT_EQ(low.count(gsPixelIndex(layout, bp, bw, x + k, y) >> wordShift), 0u)
            << "PSM 0x" << std::hex << psm << std::dec << " bw " << bw << " (" << x << "+" << k << "," << y << ")";
      }
    }
  }
}

}  // namespace

namespace {

using namespace platform::gs;

// A table is taken as a bit scatter only where every offset is the OR of its bits' single, upward-moved places;
// the runs found give every offset back.
TEST(GSSwizzle, BitScattersAreFoundOnlyWhereEveryOffsetFollowsItsBits) {
  // x0 stays, x1 and x2 move up one, x3 moves up three: three runs.
  std::vector<std::uint32_t> scatter(16);
  for (std::uint32_t x = 0; x < 16; ++x) scatter[x] = (x & 1) | ((x & 6) << 1) | ((x & 8) << 3);
  struct Case {
    const char* name;
    std::vector<std::uint32_t> table;
    bool found;
    int runs;
  } cases[] = {
      {"three runs", scatter, true, 3},
      {"the identity: one run", {0, 1, 2, 3, 4, 5, 6, 7}, true, 1},
      {"one entry: nothing to move", {0}, true, 0},
      {"offset 0 not at index 0", {1, 0, 3, 2}, false, 0},
      {"a bit moved down", {0, 1, 1, 0}, false, 0},
      {"a bit's place of two bits", {0, 3, 4, 7}, false, 0},
      {"two bits sharing a place, every offset their OR", {0, 2, 2, 2}, true, 2},
      {"single bits right, a pair not their OR", {0, 1, 2, 2}, false, 0},
      {"not a power of two long", {0, 1, 2}, false, 0},
  };
  std::vector<std::uint32_t> broken = scatter;
  broken[13] ^= 0x100;  // one offset off, the single bits all right
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GS_BitScatter bits;
    bits.runs = 99;
    ASSERT_EQ(gsFindBitScatter(c.table.data(), static_cast<int>(c.table.size()), bits), c.found);
    if (!c.found) {
      EXPECT_EQ(bits.runs, 0) << "a table that is not a scatter leaves no runs behind";
      continue;
    }
    EXPECT_EQ(bits.runs, c.runs);
    for (std::uint32_t x = 0; x < c.table.size(); ++x) EXPECT_EQ(bits.Apply(x), c.table[x]) << "index " << x;
  }
  GS_BitScatter bits;
  EXPECT_FALSE(gsFindBitScatter(broken.data(), static_cast<int>(broken.size()), bits)) << "offset 13 checked";
}

// The formats textures are read from most keep their column and row parts as bit scatters, which then give every
// part of the tables back; the split index carries them.
TEST(GSSwizzle, ColumnAndRowScattersGiveTheTablesBack) {
  const std::uint32_t scattered[] = {PSMCT32, PSMCT24, PSMT8H, PSMT4HL, PSMT4HH};
  for (std::uint32_t psm : scattered) {
    const GS_PsmLayout& layout = *gsLayout(psm);
    EXPECT_NE(layout.columnBits, nullptr) << "PSM 0x" << std::hex << psm;
    EXPECT_NE(layout.rowBits, nullptr) << "PSM 0x" << std::hex << psm;
  }
  const std::uint32_t all[] = {PSMCT32, PSMCT24, PSMCT16, PSMCT16S, PSMT8,  PSMT4,  PSMT8H,
                               PSMT4HL, PSMT4HH, PSMZ32,  PSMZ24,   PSMZ16, PSMZ16S};
  for (std::uint32_t psm : all) {
    SCOPED_TRACE(psm);
    const GS_PsmLayout& layout = *gsLayout(psm);
    if (layout.columnOffsets == nullptr) {
      EXPECT_EQ(layout.columnBits, nullptr);
      EXPECT_EQ(layout.rowBits, nullptr);
      continue;
    }
    if (layout.columnBits != nullptr) {
      for (int x = 0; x < layout.pageWidth; ++x) ASSERT_EQ(layout.columnBits->Apply(x), layout.columnOffsets[x]) << x;
    }
    if (layout.rowBits != nullptr) {
      for (int y = 0; y < layout.pageHeight; ++y) ASSERT_EQ(layout.rowBits->Apply(y), layout.rowOffsets[y]) << y;
    }
    const GS_SplitIndex split(layout, 7, 3);
    EXPECT_EQ(split.columnBits, layout.columnBits);
    EXPECT_EQ(split.rowBits, layout.rowBits);
  }
}

}  // namespace
