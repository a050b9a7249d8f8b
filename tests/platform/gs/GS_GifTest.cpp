#include "platform/gs/GS_Gif.h"

#include "platform/gs/GS_Registers.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/gs/GS_Testing.h"
#include "tests/support/TS_GsPackets.h"

#include <gtest/gtest.h>

namespace {

using namespace platform::gs;

TEST(GSGif, PackedRegistersTakeTheirFieldsAndQFromSt) {
  Reset();
  tsGsDrawingContext();
  // PRE sets PRIM (sprite); PACKED ST (with Q 0.5), RGBAQ, XYZ2 ×2; then a REGLIST of two registers.
  const std::uint64_t regs = ST | RGBAQ << 4 | XYZ2 << 8;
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
  EXPECT_EQ(ReadLocalPixel(0, 0, 1, 2, 2), 0u);
}

TEST(GSGif, PacketsSplitAnywhereBehaveAsOne) {
  std::vector<std::uint64_t> q{tsGifTag(3, true, 0, 1), 0xE, 1, FOGCOL, 2, TEXA, 3, FRAME_2};
  for (std::uint32_t split = 0; split <= 4; ++split) {
    Reset();
    Transfer(2, q.data(), split);
    Transfer(2, q.data() + 2 * split, 4 - split);
    EXPECT_EQ(ReadRegister(FOGCOL), 1u);
    EXPECT_EQ(ReadRegister(TEXA), 2u);
    EXPECT_EQ(ReadRegister(FRAME_2), 3u);
  }
}

TEST(GSGif, SignalAndFinishShowInCsr) {
  Reset();
  tsGsWrite({{SIGNAL, 0x12345678 | 0xFFFF0000ull << 32}, {FINISH, 0}});
  EXPECT_EQ(ReadPrivileged(SIGLBLID_ADDRESS) & 0xFFFFFFFF, 0x12340000u);
  EXPECT_EQ(ReadPrivileged(CSR_ADDRESS) & 3, 3u);
  WritePrivileged(CSR_ADDRESS, 1);
  EXPECT_EQ(ReadPrivileged(CSR_ADDRESS) & 3, 2u);
}

TEST(GSGifDeathTest, BadPathsAndAddressesFail) {
  EXPECT_EXIT(Transfer(4, nullptr, 0), ::testing::ExitedWithCode(1), "gs: GIF path 4 does not exist");
  EXPECT_EXIT(WritePrivileged(0x12000004, 0), ::testing::ExitedWithCode(1), "gs: no privileged register at 0x12000004");
}

}  // namespace
