/*
 * Checks the allocator's block sizes, addresses, merging and failures on small regions, then runs
 * a long random mix of operations on a region of 1 MiB. A region loses 32 bytes: the first free
 * block's size word sits at offset 28 and the last 4 bytes stay unused. A block counts its own
 * 4-byte size word, and the caller's pointer is the 16-byte-aligned address right after it. After
 * the operations CheckFreeTree walks the free blocks, and its address-ordered list is compared
 * with what the test expects.
 */
#include "foundation/support/QOR_MemoryAllocator.h"

#include "foundation/support/QOR_FreeNode.h"
#include "platform/ee/EE_Memory.h"
#include "tests/support/TS_FreeTreeChecker.h"
#include "tests/support/TS_LiveBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace qorMemoryAllocatorTest {

std::uint8_t* LowRegion(std::size_t size) {
  return static_cast<std::uint8_t*>(platform::ee::AllocateLow(size));
}

// Turns pointers into integers, so that distances and alignment can be worked out across unrelated
// blocks.
std::uintptr_t AddressOf(const void* pointer) {
  return reinterpret_cast<std::uintptr_t>(pointer);
}

using testsupport::SizeWordOf;

// Keeps s_pool as the test found it: these tests make allocators of their own.
class MemoryAllocatorTest : public ::testing::Test {
 protected:
  // CreateInstance takes over s_pool when it is null and DeleteInstance can clear it, so the value
  // is saved around each test.
  void SetUp() override { m_savedPool = qorMemoryAllocator::s_pool; }
  void TearDown() override { qorMemoryAllocator::s_pool = m_savedPool; }

  // A fresh allocator over a 16-byte-aligned region of `size` bytes.
  qorMemoryAllocator* Fresh(unsigned size) { return qorMemoryAllocator::CreateInstance(LowRegion(size), size); }

 private:
  qorMemoryAllocator* m_savedPool = nullptr;
};

TEST_F(MemoryAllocatorTest, FreshRegionOf4096BytesHas4064Free) {
  std::uint8_t* region = LowRegion(4096);
  qorMemoryAllocator* allocator = qorMemoryAllocator::CreateInstance(region, 4096);
  EXPECT_EQ(AddressOf(allocator), AddressOf(region));
  EXPECT_EQ(allocator->GetFreeBytes(), 4064u);
  EXPECT_EQ(allocator->GetPoolLargestFree(), 4064u);
  // The extent is 28 + 4,064 = 4,092, the offset at which the free space ends.
  EXPECT_EQ(allocator->GetExtent(), 4092u);
  EXPECT_FALSE(allocator->GetAllocateHigh());
  testsupport::FreeTreeReport report = testsupport::CheckFreeTree(*allocator);
  ASSERT_TRUE(report.ok) << report.problem;
  ASSERT_EQ(report.blocks.size(), 1u);
  EXPECT_EQ(report.blocks[0].address, AddressOf(region) + 28);
  EXPECT_EQ(report.blocks[0].size, 4064u);
}

TEST_F(MemoryAllocatorTest, MisalignedStartLosesBytesToTheBoundaryAndTheLengthIsCut) {
  std::uint8_t* region = LowRegion(8192);
  qorMemoryAllocator* allocator = qorMemoryAllocator::CreateInstance(region + 5, 4096);
  // 11 bytes to the next boundary, then 4,085 cut down to 4,080.
  EXPECT_EQ(AddressOf(allocator), AddressOf(region) + 16);
  // The 32 bytes lost are taken from the cut length: 4,080 - 32 = 4,048.
  EXPECT_EQ(allocator->GetFreeBytes(), 4080u - 32u);
  EXPECT_EQ(allocator->GetExtent(), 4080u - 4u);
  void* first = allocator->Allocate(0);
  EXPECT_EQ(AddressOf(first), AddressOf(region) + 16 + 32);
  EXPECT_EQ(AddressOf(first) % 16, 0u);
}

TEST_F(MemoryAllocatorTest, RequestSizesRoundToBlockSizes) {
  struct Case {
    unsigned request;
    unsigned block;
  };
  // The block is the request plus 4, rounded up to a multiple of 16 and at least 32. So 28 still
  // gives 32, while 29 makes 33 and gives 48; 1,004 makes exactly 1,008.
  const Case cases[] = {{0, 32}, {1, 32}, {12, 32}, {28, 32}, {29, 48}, {44, 48}, {45, 64}, {1000, 1008}, {1004, 1008}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(qorMemoryAllocator::BlockSizeFor(c.request), c.block);
    qorMemoryAllocator* allocator = Fresh(4096);
    void* block = allocator->Allocate(c.request);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(AddressOf(block) % 16, 0u);
    EXPECT_EQ(SizeWordOf(block), c.block);
    EXPECT_EQ(allocator->GetFreeBytes(), 4064u - c.block);
  }
}

TEST_F(MemoryAllocatorTest, LowAllocationsAscendAndHighOnesDescendFromTheTop) {
  qorMemoryAllocator* allocator = Fresh(4096);
  const std::uintptr_t start = AddressOf(allocator);
  void* a = allocator->Allocate(10);
  void* b = allocator->Allocate(20);
  EXPECT_EQ(AddressOf(a), start + 32);
  EXPECT_EQ(AddressOf(b), AddressOf(a) + 32);

  // The last 4 bytes of the region are never used: the top block's size word sits 36 bytes below the end.
  allocator->SetAllocateHigh(true);
  void* c = allocator->Allocate(10);
  void* d = allocator->Allocate(20);
  void* e = allocator->AllocateHigh(40);
  // The top block's size word is at offset 4,060 and its memory at 4,064; 4,060 + 32 reaches the
  // extent of 4,092.
  EXPECT_EQ(AddressOf(c), start + 4096 - 32);
  EXPECT_EQ(AddressOf(d), AddressOf(c) - 32);
  // A request of 40 makes 44 and rounds to a block of 48, so the pointer moves down by 48.
  EXPECT_EQ(AddressOf(e), AddressOf(d) - 48);
  EXPECT_EQ(SizeWordOf(e), 48u);
  allocator->SetAllocateHigh(false);
  // With the switch cleared, allocation carries on from the bottom, right above the last low
  // block.
  EXPECT_EQ(AddressOf(allocator->Allocate(0)), AddressOf(b) + 32);
  testsupport::FreeTreeReport report = testsupport::CheckFreeTree(*allocator);
  EXPECT_TRUE(report.ok) << report.problem;
}

// A request of 16 needs a 32-byte block, but the hole has 48. The 16 bytes left over are too few
// for a block of their own, so the whole hole is handed out and its size word says 48.
TEST_F(MemoryAllocatorTest, LeftoverBelow32BytesGoesWithTheBlock) {
  for (bool high : {false, true}) {
    SCOPED_TRACE(high);
    qorMemoryAllocator* allocator = Fresh(4096);
    void* wide = allocator->Allocate(44);  // a 48-byte block
    // The fences stay allocated, so the freed block cannot merge with the large free range and
    // remains a hole of exactly 48 bytes.
    void* fence = allocator->Allocate(0);
    void* wideHigh = allocator->AllocateHigh(44);
    void* fenceHigh = allocator->AllocateHigh(0);
    (void)fence;
    (void)fenceHigh;
    void* freed = high ? wideHigh : wide;
    allocator->Deallocate(freed);
    const unsigned freeBefore = allocator->GetFreeBytes();
    void* small = high ? allocator->AllocateHigh(16) : allocator->Allocate(16);
    EXPECT_EQ(small, freed);
    EXPECT_EQ(SizeWordOf(small), 48u);
    EXPECT_EQ(allocator->GetFreeBytes(), freeBefore - 48u);
    testsupport::FreeTreeReport report = testsupport::CheckFreeTree(*allocator);
    EXPECT_TRUE(report.ok) << report.problem;
  }
}

TEST_F(MemoryAllocatorTest, FreeingThreeNeighboursInAnyOrderLeavesOneBlock) {
  // All six orders, so that a block is freed with no free neighbour, with one below, with one
  // above and with one on both sides.
  const int orders[][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (bool high : {false, true}) {
    for (const auto& order : orders) {
      SCOPED_TRACE(testing::Message() << (high ? "high " : "low ") << order[0] << order[1] << order[2]);
      qorMemoryAllocator* allocator = Fresh(4096);
      allocator->SetAllocateHigh(high);
      void* blocks[3] = {allocator->Allocate(40), allocator->Allocate(100), allocator->Allocate(200)};
      void* fence = allocator->Allocate(0);  // keeps the three apart from the rest of the free space
      (void)fence;
      const unsigned freeBefore = allocator->GetFreeBytes();
      for (int i : order) allocator->Deallocate(blocks[i]);
      // Requests of 40, 100 and 200 take blocks of 48, 112 and 208, together 368 bytes.
      EXPECT_EQ(allocator->GetFreeBytes(), freeBefore + 48u + 112u + 208u);
      testsupport::FreeTreeReport report = testsupport::CheckFreeTree(*allocator);
      ASSERT_TRUE(report.ok) << report.problem;
      // The merged block and the rest of the free space, which the fence keeps apart.
      ASSERT_EQ(report.blocks.size(), 2u);
      // The merged block starts at the size word of its lowest part, 4 bytes below that pointer.
      // When allocating from the top, the lowest is the one allocated last.
      const std::uintptr_t lowest = AddressOf(*std::min_element(std::begin(blocks), std::end(blocks))) - 4;
      // Blocks taken from the top lie above the remaining free space, so there the merged block
      // comes second in address order.
      const testsupport::FreeBlock& merged = high ? report.blocks[1] : report.blocks[0];
      EXPECT_EQ(merged.address, lowest);
      EXPECT_EQ(merged.size, 48u + 112u + 208u);
    }
  }
}

TEST_F(MemoryAllocatorTest, FreeingEverythingRestoresTheFreshRegion) {
  qorMemoryAllocator* allocator = Fresh(4096);
  std::vector<void*> blocks;
  while (void* block = allocator->Allocate(100)) blocks.push_back(block);
  // 36 blocks of 112 take 4,032 bytes; the 32 left over are too small for another.
  EXPECT_EQ(blocks.size(), 4064u / 112u);
  EXPECT_LT(allocator->GetPoolLargestFree(), 112u);
  // Freeing every second block first leaves separate holes. Each block freed in the second pass
  // then has free space on both sides, for the last one the 32 bytes left over, and must join
  // them.
  for (std::size_t i = 0; i < blocks.size(); i += 2) allocator->Deallocate(blocks[i]);
  for (std::size_t i = 1; i < blocks.size(); i += 2) allocator->Deallocate(blocks[i]);
  EXPECT_EQ(allocator->GetFreeBytes(), 4064u);
  EXPECT_EQ(allocator->GetPoolLargestFree(), 4064u);
}

TEST_F(MemoryAllocatorTest, RequestsThatCannotFitGiveNull) {
  qorMemoryAllocator* allocator = Fresh(4096);
  EXPECT_EQ(allocator->Allocate(4061), nullptr);  // block 4,080 > 4,064
  EXPECT_NE(allocator->Allocate(4060), nullptr);  // block 4,064: the whole free space
  EXPECT_EQ(allocator->GetFreeBytes(), 0u);
  // With nothing free the tree is empty, and the calls below must cope with a null root.
  EXPECT_EQ(allocator->GetRoot(), nullptr);
  EXPECT_EQ(allocator->Allocate(0), nullptr);
  EXPECT_EQ(allocator->AllocateHigh(0), nullptr);
  EXPECT_EQ(allocator->GetPoolLargestFree(), 0u);

  // Sizes near 4 GiB must not wrap round to small blocks.
  qorMemoryAllocator* other = Fresh(4096);
  // Adding the size word and the rounding, 4 + 15, in 32 bits takes 0xFFFFFFF0 past the end to 3,
  // which would round to the smallest block. 0xFFFFFFEC is the largest request for which that sum
  // still fits, so the list covers both sides of the limit.
  for (unsigned request : {0xFFFFFFFFu, 0xFFFFFFF0u, 0xFFFFFFECu, 0xFFFFFFE0u}) {
    SCOPED_TRACE(request);
    EXPECT_EQ(other->Allocate(request), nullptr);
    EXPECT_EQ(other->AllocateHigh(request), nullptr);
  }
  // The failed requests must not have taken anything from the free space.
  EXPECT_EQ(other->GetFreeBytes(), 4064u);
}

TEST_F(MemoryAllocatorTest, FreeingNullDoesNothing) {
  qorMemoryAllocator* allocator = Fresh(4096);
  void* block = allocator->Allocate(64);
  allocator->Deallocate(nullptr);
  // A request of 64 makes 68 and rounds to a block of 80.
  EXPECT_EQ(allocator->GetFreeBytes(), 4064u - 80u);
  allocator->Deallocate(block);
  EXPECT_EQ(allocator->GetFreeBytes(), 4064u);
}

// The range is half open: it begins at the allocator's own record and ends before offset 4,092, so
// the region's last 4 bytes are outside.
TEST_F(MemoryAllocatorTest, ContainsBlockCoversTheRecordToTheExtent) {
  qorMemoryAllocator* allocator = Fresh(4096);
  const auto* start = reinterpret_cast<const std::uint8_t*>(allocator);
  EXPECT_TRUE(allocator->ContainsBlock(start));
  EXPECT_TRUE(allocator->ContainsBlock(start + 4091));
  EXPECT_FALSE(allocator->ContainsBlock(start + 4092));
  EXPECT_FALSE(allocator->ContainsBlock(start - 1));
  EXPECT_FALSE(allocator->ContainsBlock(nullptr));
}

TEST_F(MemoryAllocatorTest, FirstAllocatorBecomesThePoolOfTheStatistics) {
  // The place must be empty for the next allocator created to take it; without a pool both
  // statistics are zero.
  qorMemoryAllocator::s_pool = nullptr;
  EXPECT_EQ(qorMemoryAllocator::GetTotalFree(), 0u);
  EXPECT_EQ(qorMemoryAllocator::GetLargestFree(), 0u);
  qorMemoryAllocator* first = Fresh(4096);
  qorMemoryAllocator* second = Fresh(8192);
  // The second allocator must not displace the first, and the statistics below follow the first
  // one alone.
  EXPECT_EQ(qorMemoryAllocator::s_pool, first);
  first->Allocate(100);
  EXPECT_EQ(qorMemoryAllocator::GetTotalFree(), 4064u - 112u);
  EXPECT_EQ(qorMemoryAllocator::GetLargestFree(), 4064u - 112u);
  // Deleting an allocator that is not the pool must leave s_pool as it is; deleting the pool
  // itself clears it.
  qorMemoryAllocator::DeleteInstance(second);
  EXPECT_EQ(qorMemoryAllocator::s_pool, first);
  qorMemoryAllocator::DeleteInstance(first);
  EXPECT_EQ(qorMemoryAllocator::s_pool, nullptr);
  EXPECT_EQ(second->GetFreeBytes(), 8160u);  // deleting leaves the region alone
  // Once the place is empty again, the next allocator created takes it.
  qorMemoryAllocator* third = Fresh(4096);
  EXPECT_EQ(qorMemoryAllocator::s_pool, third);
}

TEST_F(MemoryAllocatorTest, RegionTooSmallForOneBlockIsFatal) {
  // The 63 bytes are cut to 48, and less the 32 a region loses that leaves 16, under the smallest
  // block of 32.
  EXPECT_EXIT(qorMemoryAllocator::CreateInstance(LowRegion(4096), 63), ::testing::ExitedWithCode(1),
              "Generic fatal error");
}

// Many thousands of mixed operations, with every rule of the tree checked after each one, and each
// allocation checked to be the first fit from its end of the region.
TEST_F(MemoryAllocatorTest, RandomMixedOperationsKeepTheTreeExact) {
  constexpr unsigned kRegionSize = 1 << 20;
  constexpr int kSteps = 30000;
  // The fixed seed repeats the same sequence on each run, so a failing step can be reproduced.
  std::mt19937 random(20240611u);
  qorMemoryAllocator* allocator = Fresh(kRegionSize);
  const unsigned totalFree = allocator->GetFreeBytes();
  testsupport::LiveBlocks live;
  unsigned usedBytes = 0;
  // Kept from one step to the next: the free blocks after the last step are what the next
  // allocation's expected place is worked out from.
  testsupport::FreeTreeReport report = testsupport::CheckFreeTree(*allocator);

  for (int step = 0; step < kSteps; ++step) {
    SCOPED_TRACE(step);
    // Drift between filling the region up and draining it, so both crowded and sparse trees occur.
    const bool filling = (step / 3000) % 2 == 0;
    // An empty live set forces an allocation, since there would be nothing to free.
    const bool allocate = live.empty() || random() % 100 < (filling ? 65u : 35u);
    if (allocate) {
      const unsigned pick = random() % 10;
      // Half the requests are 0 to 64 bytes, four in ten go up to 1,023 and one in ten up to
      // 5,999.
      const unsigned size = pick < 5 ? random() % 65 : (pick < 9 ? random() % 1024 : random() % 6000);
      const bool high = random() % 2 == 0;
      const unsigned block = qorMemoryAllocator::BlockSizeFor(size);

      // The first fit the walk must find, from the checker's view of the free blocks.
      const testsupport::FreeBlock* fit = nullptr;
      for (const testsupport::FreeBlock& candidate : report.blocks) {
        if (candidate.size < block) continue;
        // From the bottom the first block large enough is taken and the loop stops; from the top
        // each later one replaces it, so the highest remains. This relies on the list being in
        // address order.
        if (fit == nullptr || high) fit = &candidate;
        if (!high) break;
      }

      void* pointer;
      // High allocations go at random through AllocateHigh or through the switch, as both must
      // find the same place. The switch is cleared afterwards so that it does not carry over into
      // later steps.
      if (high && random() % 2 == 0) {
        pointer = allocator->AllocateHigh(size);
      } else {
        allocator->SetAllocateHigh(high);
        pointer = allocator->Allocate(size);
        allocator->SetAllocateHigh(false);
      }
      if (fit == nullptr) {
        ASSERT_EQ(pointer, nullptr);
      } else {
        ASSERT_NE(pointer, nullptr);
        const unsigned given = SizeWordOf(pointer);
        // Either exactly the rounded size, or the whole free block when fewer than 32 bytes would
        // be left of it.
        ASSERT_TRUE(given == block || (given == fit->size && fit->size - block < 32)) << given << " for " << block;
        // From the top, the block is cut off the upper end of the free range: a 48-byte block from
        // a 4,064-byte range starts 4,016 bytes into it.
        const std::uintptr_t expected = high ? fit->address + fit->size - given : fit->address;
        ASSERT_EQ(AddressOf(pointer) - 4, expected);
        live.Add(pointer, given, static_cast<std::uint8_t>(random()));
        // Counts the size handed out, not the size asked for, because leftover bytes that went
        // with the block come back when it is freed.
        usedBytes += given;
      }
    } else {
      // Nothing may have written into a block while it was handed out.
      testsupport::LiveBlocks::Block victim;
      ASSERT_TRUE(live.Take(random(), victim));
      allocator->Deallocate(victim.pointer);
      usedBytes -= victim.size;
    }
    report = testsupport::CheckFreeTree(*allocator);
    ASSERT_TRUE(report.ok) << report.problem;
    // Free and handed-out bytes must add up to the starting amount at each step, so neither a
    // split nor a merge may lose or invent any.
    ASSERT_EQ(allocator->GetFreeBytes() + usedBytes, totalFree);
  }
  for (const testsupport::LiveBlocks::Block& block : live.Blocks()) allocator->Deallocate(block.pointer);
  EXPECT_EQ(allocator->GetFreeBytes(), totalFree);
  // The largest free block equals the total only if everything has merged back into one.
  EXPECT_EQ(allocator->GetPoolLargestFree(), totalFree);
}

}  // namespace qorMemoryAllocatorTest
