// The allocator against a plain model of its free ranges: long random sequences of allocations from both
// ends and frees in random order, where after every step the address and size handed out must be the
// model's, the free blocks must be exactly the model's ranges, and every rule of the tree must hold.
#include "foundation/support/QOR_MemoryAllocator.h"
#include "platform/ee/EE_Memory.h"
#include "tests/support/TS_FreeTreeChecker.h"
#include "tests/support/TS_LiveBlocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <random>
#include <vector>

namespace qorMemoryAllocatorDifferentialTest {

// Free ranges keyed by the address of their size word, with lowest/highest first fit, the 32-byte
// remainder rule and merging of touching ranges, written as directly as possible.
class FreeRangeModel {
 public:
  FreeRangeModel(std::uintptr_t start, unsigned length) { m_ranges[start] = length; }

  struct Grant {
    std::uintptr_t address = 0;  // of the size word; 0 when nothing fits
    unsigned size = 0;
  };

  static std::uint64_t BlockSize(unsigned request) {
    const std::uint64_t block = (std::uint64_t{request} + 4 + 15) / 16 * 16;
    return block < 32 ? 32 : block;
  }

  Grant Allocate(unsigned request, bool high) {
    const std::uint64_t block = BlockSize(request);
    auto fit = m_ranges.end();
    for (auto it = m_ranges.begin(); it != m_ranges.end(); ++it) {
      if (it->second < block) continue;
      fit = it;
      if (!high) break;
    }
    if (fit == m_ranges.end()) return {};
    const std::uintptr_t address = fit->first;
    const unsigned size = fit->second;
    const unsigned rest = size - static_cast<unsigned>(block);
    if (rest < 32) {
      m_ranges.erase(fit);
      return {address, size};
    }
    if (high) {
      fit->second = rest;
      return {address + rest, static_cast<unsigned>(block)};
    }
    m_ranges.erase(fit);
    m_ranges[address + block] = rest;
    return {address, static_cast<unsigned>(block)};
  }

  void Free(std::uintptr_t address, unsigned size) {
    auto next = m_ranges.lower_bound(address);
    if (next != m_ranges.end() && address + size == next->first) {
      size += next->second;
      next = m_ranges.erase(next);
    }
    if (next != m_ranges.begin()) {
      auto before = std::prev(next);
      if (before->first + before->second == address) {
        before->second += size;
        return;
      }
    }
    m_ranges[address] = size;
  }

  const std::map<std::uintptr_t, unsigned>& Ranges() const { return m_ranges; }

 private:
  std::map<std::uintptr_t, unsigned> m_ranges;
};

// One kind of traffic: how big the region is, which request sizes come, and how often each end is used.
struct Profile {
  const char* name;
  unsigned regionBytes;
  unsigned steps;
  unsigned seed;
  unsigned largestRequest;   // requests are 0..largestRequest, most of them small
  unsigned highPercent;      // allocations taken from the top
  unsigned fillingPercent;   // chance of an allocation while the live set grows
  unsigned drainingPercent;  // ... and while it shrinks
};

const Profile kProfiles[] = {
    // Small blocks that refill the holes they leave: whole-node takes, merges on both sides, deep removals.
    {"SmallBlocksCrowded", 16384, 20000, 11u, 80, 30, 70, 30},
    // Mixed sizes from both ends over a larger region.
    {"MixedBothEnds", 1u << 20, 20000, 12u, 6000, 50, 65, 35},
    // Large requests in a tight region: many requests find nothing.
    {"LargeRequestsTight", 65536, 12000, 13u, 20000, 40, 80, 40},
    // Mostly from the top, where the node stays in the tree and shrinks.
    {"MostlyHigh", 262144, 15000, 14u, 1500, 90, 60, 40},
};

class MemoryAllocatorDifferentialTest : public ::testing::TestWithParam<Profile> {
 protected:
  void SetUp() override { m_savedPool = qorMemoryAllocator::s_pool; }
  void TearDown() override { qorMemoryAllocator::s_pool = m_savedPool; }

 private:
  qorMemoryAllocator* m_savedPool = nullptr;
};

TEST_P(MemoryAllocatorDifferentialTest, EveryStepMatchesTheModel) {
  const Profile& profile = GetParam();
  void* region = platform::ee::AllocateLow(profile.regionBytes);
  qorMemoryAllocator* allocator = qorMemoryAllocator::CreateInstance(region, profile.regionBytes);
  const auto start = reinterpret_cast<std::uintptr_t>(allocator);
  FreeRangeModel model(start + 28, allocator->GetFreeBytes());
  std::mt19937 random(profile.seed);
  testsupport::LiveBlocks live;

  for (unsigned step = 0; step < profile.steps; ++step) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    const bool filling = (step / 2000) % 2 == 0;
    const unsigned allocatePercent = filling ? profile.fillingPercent : profile.drainingPercent;
    if (live.empty() || random() % 100 < allocatePercent) {
      // Most requests small, some up to the profile's largest, a few far beyond any region.
      const unsigned pick = random() % 100;
      unsigned request = pick < 60 ? random() % 65 : random() % (profile.largestRequest + 1);
      if (pick == 99) request = 0xFFFFFFFFu - random() % 64;
      const bool high = random() % 100 < profile.highPercent;
      const FreeRangeModel::Grant expected = model.Allocate(request, high);

      void* pointer;
      if (high && random() % 2 == 0) {
        pointer = allocator->AllocateHigh(request);
      } else {
        allocator->SetAllocateHigh(high);
        pointer = allocator->Allocate(request);
        allocator->SetAllocateHigh(false);
      }
      if (expected.address == 0) {
        ASSERT_EQ(pointer, nullptr) << "request " << request;
      } else {
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(pointer), expected.address + 4)
            << "request " << request << (high ? " from the top" : " from the bottom");
        ASSERT_EQ(testsupport::SizeWordOf(pointer), expected.size);
        live.Add(pointer, expected.size, static_cast<std::uint8_t>(random()));
      }
    } else {
      // Neither the tree nor a neighbour may have written into a block while it was handed out.
      testsupport::LiveBlocks::Block victim;
      ASSERT_TRUE(live.Take(random(), victim));
      model.Free(reinterpret_cast<std::uintptr_t>(victim.pointer) - 4, victim.size);
      allocator->Deallocate(victim.pointer);
    }

    const testsupport::FreeTreeReport report = testsupport::CheckFreeTree(*allocator);
    ASSERT_TRUE(report.ok) << report.problem;
    ASSERT_EQ(report.blocks.size(), model.Ranges().size());
    auto range = model.Ranges().begin();
    for (const testsupport::FreeBlock& block : report.blocks) {
      ASSERT_EQ(block.address, range->first);
      ASSERT_EQ(block.size, range->second);
      ++range;
    }
  }

  for (const testsupport::LiveBlocks::Block& block : live.Blocks()) allocator->Deallocate(block.pointer);
  const testsupport::FreeTreeReport report = testsupport::CheckFreeTree(*allocator);
  ASSERT_TRUE(report.ok) << report.problem;
  ASSERT_EQ(report.blocks.size(), 1u);
  EXPECT_EQ(report.blocks[0].address, start + 28);
  EXPECT_EQ(report.blocks[0].size, allocator->GetExtent() - 28u);
}

INSTANTIATE_TEST_SUITE_P(Profiles, MemoryAllocatorDifferentialTest, ::testing::ValuesIn(kProfiles),
                         [](const ::testing::TestParamInfo<Profile>& info) { return info.param.name; });

}  // namespace qorMemoryAllocatorDifferentialTest
