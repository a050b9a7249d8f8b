#include "platform/gs/GS_Swizzle.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/gs/GS_Testing.h"
#include "tests/support/TS_GsPackets.h"
#include "tests/support/TS_SameWords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace platform::gs;

std::size_t PackedBytes(std::uint32_t psm, int w, int h) {
  return (static_cast<std::size_t>(w) * h * gsLayout(psm)->valueBits + 7) / 8;
}

TEST(GSTransfer, EveryFormatRoundTripsHostLocalHost) {
  std::mt19937 random(7);
  for (std::uint32_t psm :
       {PSMCT32, PSMCT24, PSMCT16, PSMCT16S, PSMT8, PSMT4, PSMT8H, PSMT4HL, PSMT4HH, PSMZ32, PSMZ24, PSMZ16, PSMZ16S}) {
    Reset();
    // An odd origin and a size that crosses block and page edges.
    const int w = 72, h = 40, x = 24, y = 10;
    std::vector<std::uint8_t> data(PackedBytes(psm, w, h));
    for (auto& byte : data) byte = static_cast<std::uint8_t>(random());
    tsGsUpload(psm, 320, 4, x, y, w, h, data.data(), data.size());
    std::vector<std::uint8_t> back = tsGsDownload(psm, 320, 4, x, y, w, h);
    ASSERT_GE(back.size(), data.size());
    back.resize(data.size());
    EXPECT_EQ(back, data) << "psm 0x" << std::hex << psm;
  }
}

TEST(GSTransfer, UploadLandsWhereTheSwizzleSays) {
  Reset();
  const std::uint32_t pixels[4] = {0x11, 0x22, 0x33, 0x44};
  tsGsUpload(PSMCT32, 32, 2, 70, 9, 2, 2, pixels, sizeof pixels);
  EXPECT_EQ(ReadLocalPixel(PSMCT32, 32, 2, 70, 9), 0x11u);
  EXPECT_EQ(ReadLocalPixel(PSMCT32, 32, 2, 71, 9), 0x22u);
  EXPECT_EQ(ReadLocalPixel(PSMCT32, 32, 2, 70, 10), 0x33u);
  EXPECT_EQ(ReadLocalPixel(PSMCT32, 32, 2, 71, 10), 0x44u);
  // Pixel (70, 9) of a 128-wide buffer at block 32: page 1, block 2 of that page, column 0; x 6 of the
  // block gives words 4 + 8, the odd row 2 more.
  EXPECT_EQ(ReadLocalWord((32 + 32 + 2) * 64 + 4 + 8 + 2), 0x11u);
}

TEST(GSTransfer, LocalToLocalMovesARectangle) {
  Reset();
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) WriteLocalPixel(PSMCT16, 0, 1, x, y, static_cast<std::uint32_t>(x * 8 + y));
  }
  tsGsWrite({{BITBLTBUF, tsBitbltbuf(0, 1, PSMCT16, 64, 2, PSMCT16)},
             {TRXPOS, tsTrxpos(2, 3, 100, 50)},
             {TRXREG, tsTrxreg(4, 5)},
             {TRXDIR, 2}});
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(ReadLocalPixel(PSMCT16, 64, 2, 100 + x, 50 + y), static_cast<std::uint32_t>((2 + x) * 8 + 3 + y));
    }
  }
}

TEST(GSTransfer, APacketSplitOverCallsUploadsTheSame) {
  Reset();
  std::vector<std::uint32_t> pixels(64);
  for (int i = 0; i < 64; ++i) pixels[i] = 0x01010101u * static_cast<std::uint32_t>(i);
  tsGsWrite({{BITBLTBUF, tsBitbltbuf(0, 0, 0, 0, 1, PSMCT32)}, {TRXPOS, 0}, {TRXREG, tsTrxreg(8, 8)}, {TRXDIR, 0}});
  std::vector<std::uint64_t> q(2 + 32, 0);
  q[0] = tsGifTag(16, true, 2, 0);
  std::memcpy(&q[2], pixels.data(), 256);
  Transfer(2, q.data(), 3);
  Transfer(2, q.data() + 6, 14);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(ReadLocalPixel(PSMCT32, 0, 1, i % 8, i / 8), pixels[i]);
}

// Every word of local memory.
std::vector<std::uint32_t> LocalMemory() {
  std::vector<std::uint32_t> words(kLocalMemoryWords);
  for (std::uint32_t w = 0; w < kLocalMemoryWords; ++w) words[w] = ReadLocalWord(w);
  return words;
}

// The first 512 × 256 pixels of a 32-bit buffer at block 0 (the first 2,048 blocks) from `seed`, pixel by pixel.
void FillWithNoise(std::uint32_t seed) {
  std::mt19937 random(seed);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 512; ++x) WriteLocalPixel(PSMCT32, 0, 8, x, y, random());
  }
}

// Image data sent in packets of a few quadwords each lands where writing its pixels one at a time puts them, over
// memory already holding values (formats that keep some bits of their words keep them): every format, origins on
// and off the blocks' columns, rows that end inside a packet and pass the buffer's width.
TEST(GSTransfer, ImageDataInPacketsLandsAsItsPixelsOneByOne) {
  std::mt19937 random(3);
  for (std::uint32_t psm :
       {PSMCT32, PSMCT24, PSMCT16, PSMCT16S, PSMT8, PSMT4, PSMT8H, PSMT4HL, PSMT4HH, PSMZ32, PSMZ24, PSMZ16, PSMZ16S}) {
    for (int draw = 0; draw < 3; ++draw) {
      const int w = 1 + static_cast<int>(random() % 90), h = 1 + static_cast<int>(random() % 30);
      const int x = static_cast<int>(random() % 300), y = static_cast<int>(random() % 40);
      const std::uint32_t bp = 64 * (1 + random() % 8), bw = 2 + random() % 3;
      const int bits = gsLayout(psm)->valueBits;
      std::vector<std::uint8_t> data((static_cast<std::size_t>(w) * h * bits + 127) / 128 * 16);
      for (auto& byte : data) byte = static_cast<std::uint8_t>(random());
      const std::uint32_t seed = random();

      Reset();
      FillWithNoise(seed);
      tsGsWrite({{BITBLTBUF, tsBitbltbuf(0, 0, 0, bp, bw, psm)},
                 {TRXPOS, tsTrxpos(0, 0, x, y)},
                 {TRXREG, tsTrxreg(w, h)},
                 {TRXDIR, 0}});
      for (std::size_t sent = 0; sent < data.size();) {
        const std::size_t qwords = std::min<std::size_t>(1 + random() % 5, (data.size() - sent) / 16);
        std::vector<std::uint64_t> q(2 + 2 * qwords);
        q[0] = tsGifTag(static_cast<std::uint32_t>(qwords), true, 2, 0);
        std::memcpy(&q[2], data.data() + sent, qwords * 16);
        Transfer(3, q.data(), static_cast<std::uint32_t>(1 + qwords));
        sent += qwords * 16;
      }
      const std::vector<std::uint32_t> sentInPackets = LocalMemory();

      Reset();
      FillWithNoise(seed);
      // The values as the transfer packs them: each `bits` wide, lowest first.
      for (int k = 0; k < w * h; ++k) {
        std::uint32_t value = 0;
        for (int b = 0; b < bits; ++b) {
          const std::size_t bit = static_cast<std::size_t>(k) * bits + b;
          value |= static_cast<std::uint32_t>((data[bit / 8] >> (bit % 8)) & 1) << b;
        }
        WriteLocalPixel(psm, bp, bw, x + k % w, y + k / w, value);
      }
      ASSERT_TRUE(tsSameWords("psm 0x" + std::to_string(psm) + ", draw " + std::to_string(draw), LocalMemory(),
                              sentInPackets));
    }
  }
}

TEST(GSTransferDeathTest, RectanglePastTheEndOfMemoryFails) {
  Reset();
  EXPECT_EXIT(
      tsGsWrite(
          {{BITBLTBUF, tsBitbltbuf(0, 0, 0, 16380, 1, PSMCT32)}, {TRXPOS, 0}, {TRXREG, tsTrxreg(16, 24)}, {TRXDIR, 0}}),
      ::testing::ExitedWithCode(1), "gs: destination transfer rectangle \\(0,0\\) 16x24 at BP 16380");
}

TEST(GSTransferDeathTest, ImageDataPastTheRectangleFails) {
  Reset();
  std::uint32_t pixels[8] = {};
  EXPECT_EXIT(tsGsUpload(PSMCT32, 0, 1, 0, 0, 2, 1, pixels, sizeof pixels), ::testing::ExitedWithCode(1),
              "gs: 16 bytes of image data past the end of a 2x1 transfer");
}

}  // namespace
