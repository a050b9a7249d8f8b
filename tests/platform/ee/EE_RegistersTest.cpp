/*
 * Writes hardware registers through the access functions and checks what reads give back: some
 * keep the value, some only part of it, and some ignore it. Addresses that no register serves, or
 * that are misaligned, must end the program with a message.
 */
#include "platform/ee/EE_Registers.h"

#include "tests/support/TS_PlatformReset.h"

#include <gtest/gtest.h>

namespace {

class EERegisters : public ::testing::Test {
 protected:
  void SetUp() override { tsResetPlatform(); }
};

TEST_F(EERegisters, PeripheralRegistersKeepTheirValues) {
  struct Case {
    std::uint32_t address;
    std::uint32_t value;
    // The value expected back, kept apart from the one written because a register may drop bits:
    // 0xF written to a three-bit register reads as 7.
    std::uint32_t read;
  };
  const Case cases[] = {
      {0x1000E000, 1, 1},                    // D_CTRL
      {0x10009010, 0x20000000, 0x20000000},  // D1_MADR
      {0x10003C20, 0xF, 7},                  // VIF1_ERR keeps its three bits
      {0x10003820, 2, 2},                    // VIF0_ERR
      {platform::ee::kGIF_MODE, 4, 4},
      {platform::ee::kGIF_STAT, 0xFF, 0},  // every path idle
  };
  for (const Case& c : cases) {
    platform::ee::Write32(c.address, c.value);
    EXPECT_EQ(platform::ee::Read32(c.address), c.read) << std::hex << c.address;
  }
  platform::ee::Write64(0x1000E010, 1ull << 17);  // D_STAT: a 1 in the mask half flips it
  // The bit was 0 after the reset, so one flip leaves it set.
  EXPECT_EQ(platform::ee::Read64(0x1000E010), 1ull << 17);
}

TEST_F(EERegisters, AddressesNothingServesFail) {
  EXPECT_EXIT(platform::ee::Write32(0x10000000, 1), ::testing::ExitedWithCode(1),
              "ee: write of 0x10000000: no hardware register there");
  // The address is a multiple of 4 but not of 8, so it would do for a 32-bit read but not for this
  // one.
  EXPECT_EXIT(platform::ee::Read64(0x10009004), ::testing::ExitedWithCode(1),
              "ee: 64-bit read of 0x10009004 is not aligned to 8 bytes");
}

}  // namespace
