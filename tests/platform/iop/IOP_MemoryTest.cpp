/*
 * Checks the allocator for IOP memory: which addresses it hands out, what it refuses and how it
 * counts free space. Sizes are rounded up to units of 256 bytes; low blocks fill the heap from
 * kIopHeapStart upwards, high blocks from kIopMemorySize downwards, and kSifAllocAt takes the
 * address it is given. The fixture resets the platform before each heap test, and within a test
 * the order of calls matters, since the expected addresses follow from the blocks already taken.
 */
#include "platform/iop/IOP_Memory.h"

#include "tests/support/TS_PlatformReset.h"

#include <gtest/gtest.h>

namespace {

using platform::iop::kIopHeapStart;
using platform::iop::kIopMemorySize;

class IopHeap : public ::testing::Test {
 protected:
  void SetUp() override { tsResetPlatform(); }
};

TEST_F(IopHeap, LowBlocksAscendAndHighBlocksDescendInWholeUnits) {
  struct Case {
    int mode;
    int size;
    std::uint32_t expected;
  };
  // The rows run against one heap and must stay in order. The 257-byte block starts at 512 because
  // two one-unit blocks lie below it.
  const Case cases[] = {
      {kSifAllocLow, 1, kIopHeapStart},                    // one unit
      {kSifAllocLow, 256, kIopHeapStart + 256},            // exactly one unit
      {kSifAllocLow, 257, kIopHeapStart + 512},            // two units
      {kSifAllocHigh, 100, kIopMemorySize - 256},          // top unit
      {kSifAllocHigh, 8192, kIopMemorySize - 256 - 8192},  // just below
      {7, 64, kIopMemorySize - 256 - 8192 - 256},          // every other mode is high
  };
  for (const Case& c : cases) {
    std::uint32_t got = sceSifAllocSysMemory(c.mode, c.size, 0);
    EXPECT_EQ(got, c.expected) << "mode " << c.mode << " size " << c.size;
    EXPECT_EQ(got % 256, 0u);
  }
  // The size reported is the rounded one: 257 bytes were asked for, two units are held.
  EXPECT_EQ(platform::iop::HeapBlockSize(kIopHeapStart + 512), 512u);
  EXPECT_EQ(platform::iop::HeapBlockCount(), 6);
}

TEST_F(IopHeap, FreedSpaceIsReusedAndUnknownAddressesAreRefused) {
  std::uint32_t a = sceSifAllocSysMemory(kSifAllocLow, 1000, 0);
  std::uint32_t b = sceSifAllocSysMemory(kSifAllocLow, 1000, 0);
  std::uint32_t freeBefore = platform::iop::HeapFreeBytes();
  EXPECT_EQ(sceSifFreeSysMemory(a), 0);
  // 1000 bytes occupy four units, so 1024 come back.
  EXPECT_EQ(platform::iop::HeapFreeBytes(), freeBefore + 1024);
  EXPECT_EQ(sceSifFreeSysMemory(a), -1) << "a second free of the same block";
  EXPECT_EQ(sceSifFreeSysMemory(b + 256), -1) << "an address inside a block";
  // The gap left by a is 1024 bytes. Two blocks of 512 fill it exactly, so the next request, even
  // for one byte, has to go above b.
  EXPECT_EQ(sceSifAllocSysMemory(kSifAllocLow, 512, 0), a) << "first fit from the bottom";
  EXPECT_EQ(sceSifAllocSysMemory(kSifAllocLow, 512, 0), a + 512);
  EXPECT_EQ(sceSifAllocSysMemory(kSifAllocLow, 1, 0), b + 1024);
}

TEST_F(IopHeap, FullHeapAndEmptyRequestsGiveZero) {
  EXPECT_EQ(sceSifAllocSysMemory(kSifAllocLow, 0, 0), 0u);
  EXPECT_EQ(sceSifAllocSysMemory(kSifAllocLow, -5, 0), 0u);
  std::uint32_t all = platform::iop::HeapLargestFree();
  EXPECT_EQ(all, kIopMemorySize - kIopHeapStart);
  EXPECT_EQ(sceSifAllocSysMemory(kSifAllocHigh, static_cast<int>(all) + 1, 0), 0u);
  EXPECT_EQ(sceSifAllocSysMemory(kSifAllocHigh, static_cast<int>(all), 0), kIopHeapStart);
  EXPECT_EQ(sceSifAllocSysMemory(kSifAllocLow, 1, 0), 0u);
  EXPECT_EQ(platform::iop::HeapFreeBytes(), 0u);
}

TEST_F(IopHeap, PlacementAtAnAddressNeedsFreeAlignedSpace) {
  std::uint32_t at = kIopHeapStart + 0x10000;
  // 300 bytes take two units, so the address 256 further on is already in use. The gap below is
  // exactly 0x10000 bytes, which the last request fills completely.
  EXPECT_EQ(sceSifAllocSysMemory(kSifAllocAt, 300, at), at);
  EXPECT_EQ(sceSifAllocSysMemory(kSifAllocAt, 16, at + 256), 0u) << "taken";
  EXPECT_EQ(sceSifAllocSysMemory(kSifAllocAt, 16, at + 1024 + 8), 0u) << "not on a unit";
  EXPECT_EQ(sceSifAllocSysMemory(kSifAllocAt, 16, 0x100), 0u) << "the kernel's memory";
  EXPECT_EQ(sceSifAllocSysMemory(kSifAllocLow, 0x10000, 0), kIopHeapStart) << "the gap below still fits";
}

TEST_F(IopHeap, RebootFreesEverything) {
  sceSifAllocSysMemory(kSifAllocLow, 5000, 0);
  sceSifAllocSysMemory(kSifAllocHigh, 5000, 0);
  platform::iop::ResetHeap();
  EXPECT_EQ(platform::iop::HeapBlockCount(), 0);
  EXPECT_EQ(platform::iop::HeapFreeBytes(), kIopMemorySize - kIopHeapStart);
}

TEST(IopHeapDeathTest, MemoryOutsideTheIopIsAPlatformFailure) {
  // 16 bytes remain from that address to the end of memory, so 17 reach one byte too far.
  EXPECT_EXIT(platform::iop::IopMemory(kIopMemorySize - 16, 17), ::testing::ExitedWithCode(1), "outside IOP memory");
}

}  // namespace
