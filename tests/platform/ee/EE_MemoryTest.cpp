/*
 * Checks that pointers from the low allocator and the scratchpad convert to 32-bit bus addresses
 * and back without change, and that a pointer too high for that ends the program.
 */
#include "platform/ee/EE_Memory.h"

#include <gtest/gtest.h>

namespace {

TEST(EEMemory, LowMappingsFitInBusAddressesAndRoundTrip) {
  // One byte, one page and 3 MiB; looking at the last byte shows that the whole size is mapped,
  // not just its start.
  for (std::size_t size : {std::size_t{1}, std::size_t{4096}, std::size_t{3} << 20}) {
    auto* block = static_cast<std::uint8_t*>(platform::ee::AllocateLow(size));
    ASSERT_NE(block, nullptr);
    std::uint32_t bus = platform::ee::BusAddress(block);
    EXPECT_EQ(platform::ee::FromBus(bus), block);
    EXPECT_EQ(block[size - 1], 0) << "fresh low memory is zeroed";
    block[size - 1] = 0xA5;  // the whole request is writable
    EXPECT_EQ(block[size - 1], 0xA5);
  }
}

TEST(EEMemory, ScratchpadIsAlignedAndLow) {
  std::uint8_t* pad = platform::ee::Scratchpad();
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pad) % 16, 0u);
  EXPECT_EQ(platform::ee::FromBus(platform::ee::BusAddress(pad)), pad);
}

TEST(EEMemoryDeathTest, PointerAboveFourGigabytesIsAPlatformFailure) {
  // 2^32 is the first address that needs a 33rd bit. The pointer is only converted, never read
  // through.
  const void* high = reinterpret_cast<const void*>(std::uintptr_t{0x100000000ull});
  EXPECT_EXIT(platform::ee::BusAddress(high), ::testing::ExitedWithCode(1), "does not fit in a 32-bit bus address");
}

// Null and 0 stand for each other in both directions, so 0 can mean no address.
TEST(EEMemory, NullBusAddressIsNull) {
  EXPECT_EQ(platform::ee::FromBus(0), nullptr);
  EXPECT_EQ(platform::ee::BusAddress(nullptr), 0u);
}

}  // namespace
