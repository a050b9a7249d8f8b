/*
 * Checks which store qorStringManager serves a request from: the 16-, 32- and 64-byte block
 * arrays, a general area for larger sizes, or the heap. A full store passes requests on to the
 * next, and a freed block goes back to the store it came from, not to the one its requested size
 * suggests. The fixture gives each test a manager of its own, the string tests use the program's
 * shared one, and the last tests start the memory manager in child processes.
 */
#include "foundation/support/QOR_StringManager.h"

#include "foundation/support/QOR_MemoryAllocator.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "foundation/support/QOR_String.h"
#include "foundation/support/QOR_StringManager_Testing.h"
#include "tests/support/TS_ChildProcess.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A manager of its own, so every test starts from empty arrays.
class StringManagerTest : public ::testing::Test {
 protected:
  // Takes every block of the 16-byte array (and nothing else).
  std::vector<void*> Exhaust16() {
    // The array has 4,300 blocks, so the loop fills it exactly when no 16-byte block is taken yet.
    // The caller has to give the blocks back, which FreeAll does.
    std::vector<void*> taken;
    for (int i = 0; i < 4300; ++i) taken.push_back(manager.Allocate(16));
    return taken;
  }
  void FreeAll(const std::vector<void*>& blocks) {
    for (void* block : blocks) manager.Deallocate(block);
  }

  qorStringManager manager;
};

struct SourceCase {
  unsigned size;
  qorStringManagerTesting::Source source;
};

TEST_F(StringManagerTest, RequestSizeChoosesTheSmallestFittingStore) {
  // The sizes sit on both sides of each limit: 16 and 17, 32 and 33, 64 and 65. Size 0 still gets
  // a real block, and 30,000 is more than the whole general area of 20,480 bytes, so it goes to
  // the heap.
  const SourceCase cases[] = {
      {0, qorStringManagerTesting::Source_Array16},        {1, qorStringManagerTesting::Source_Array16},
      {16, qorStringManagerTesting::Source_Array16},       {17, qorStringManagerTesting::Source_Array32},
      {32, qorStringManagerTesting::Source_Array32},       {33, qorStringManagerTesting::Source_Array64},
      {64, qorStringManagerTesting::Source_Array64},       {65, qorStringManagerTesting::Source_GeneralArea},
      {4000, qorStringManagerTesting::Source_GeneralArea}, {30000, qorStringManagerTesting::Source_Heap},
  };
  for (const SourceCase& c : cases) {
    void* block = manager.Allocate(c.size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(qorStringManagerTesting::GetSource(manager, block), c.source) << "size " << c.size;
    // Freed before the next request, so no row depends on a store filled by an earlier one.
    manager.Deallocate(block);
  }
}

TEST_F(StringManagerTest, ArrayBlocksAreHandedOutInOrderWithoutHeaders) {
  auto* first = static_cast<unsigned char*>(manager.Allocate(10));
  auto* second = static_cast<unsigned char*>(manager.Allocate(10));
  // The distance is the block size itself, so no header sits between two blocks.
  EXPECT_EQ(second - first, 16);
  EXPECT_EQ(qorStringManagerTesting::GetHighWaterCount(manager, 16), 2u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 16, 0u);
}

TEST_F(StringManagerTest, FreedBlocksAreReusedLastInFirstOut) {
  void* a = manager.Allocate(8);
  void* b = manager.Allocate(8);
  manager.Deallocate(a);
  manager.Deallocate(b);
  // b was freed last, so it heads the free list and comes out first.
  EXPECT_EQ(manager.Allocate(8), b);
  EXPECT_EQ(manager.Allocate(8), a);
  // Reuse does not raise the count of blocks ever handed out.
  EXPECT_EQ(qorStringManagerTesting::GetHighWaterCount(manager, 16), 2u);
}

TEST_F(StringManagerTest, ExhaustedArrayOverflowsIntoTheNextAndFreesBackToIt) {
  std::vector<void*> taken = Exhaust16();
  EXPECT_EQ(qorStringManagerTesting::GetHighWaterCount(manager, 16), 4300u);
  void* overflow = manager.Allocate(16);  // the 4,301st live 16-byte request
  EXPECT_EQ(qorStringManagerTesting::GetSource(manager, overflow), qorStringManagerTesting::Source_Array32);
  manager.Deallocate(overflow);
  // It went back to the 32-byte free list, not to the 16-byte one.
  EXPECT_EQ(manager.Allocate(17), overflow);
  // Still 1: the 17-byte request took the freed block rather than a new one.
  EXPECT_EQ(qorStringManagerTesting::GetHighWaterCount(manager, 32), 1u);
  FreeAll(taken);
}

TEST_F(StringManagerTest, AllArraysExhaustedGoesToTheGeneralAreaThenTheHeap) {
  std::vector<void*> taken = Exhaust16();
  // These 3,400 one-byte requests use up the 32- and 64-byte arrays, 2,800 and 600 blocks, so the
  // next small request has to go to the general area.
  for (int i = 0; i < 2800 + 600; ++i) {
    void* block = manager.Allocate(1);
    ASSERT_NE(qorStringManagerTesting::GetSource(manager, block), qorStringManagerTesting::Source_Heap);
    taken.push_back(block);
  }
  void* small = manager.Allocate(1);
  EXPECT_EQ(qorStringManagerTesting::GetSource(manager, small), qorStringManagerTesting::Source_GeneralArea);
  taken.push_back(small);
  // 20,480 bytes hold at most 640 blocks of 32 bytes; past that the heap serves.
  int fromArea = 0;
  void* block = nullptr;
  // The arrays must be full by now, or a 60-byte request would land in the 64-byte array and end
  // the loop at once. The block that ends the loop is not added to taken, so it is freed
  // separately below.
  for (;;) {
    block = manager.Allocate(60);
    if (qorStringManagerTesting::GetSource(manager, block) != qorStringManagerTesting::Source_GeneralArea) break;
    taken.push_back(block);
    ++fromArea;
  }
  EXPECT_GT(fromArea, 200);
  EXPECT_LT(fromArea, 640);
  EXPECT_EQ(qorStringManagerTesting::GetSource(manager, block), qorStringManagerTesting::Source_Heap);
  manager.Deallocate(block);
  FreeAll(taken);
  // Everything freed: the general area serves again from its start.
  void* again = manager.Allocate(100);
  EXPECT_EQ(qorStringManagerTesting::GetSource(manager, again), qorStringManagerTesting::Source_GeneralArea);
  manager.Deallocate(again);
}

TEST_F(StringManagerTest, GeneralAreaBlocksAreReusedAfterTheyAreFreed) {
  void* a = manager.Allocate(200);
  manager.Deallocate(a);
  EXPECT_EQ(manager.Allocate(200), a);
}

TEST(EngineString, BuffersComeFromTheProgramsManager) {
  qorString text("twenty characters...");
  // Twenty characters pass the 16-byte limit but fit into 32 bytes with their terminator.
  ASSERT_EQ(text.size(), 20u);
  EXPECT_EQ(qorStringManagerTesting::GetSource(*qorStringManager::GetInstance(), text.data()),
            qorStringManagerTesting::Source_Array32);
  // 120 characters no longer fit a 64-byte block, so the buffer has to move to the general area.
  text.append(100, 'x');
  EXPECT_EQ(qorStringManagerTesting::GetSource(*qorStringManager::GetInstance(), text.data()),
            qorStringManagerTesting::Source_GeneralArea);
  EXPECT_TRUE(qorStringManager::GetInstance()->IsReady());
}

TEST(EngineString, SharedEmptyStringIsEmpty) {
  EXPECT_TRUE(qorEmptyString.empty());
  EXPECT_EQ(qorCharAllocator<char>().max_size(), 0xFFFFFFFFu);
  // Equality across element types tells containers that memory taken through one allocator may be
  // given back through the other.
  EXPECT_TRUE(qorCharAllocator<char>() == qorCharAllocator<int>());
}

// The heap starts once per process: these run in a child process each.
TEST(StringManagerHeap, OnceTheHeapRunsTheGeneralAreaAndOverflowComeFromTheNormalPool) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              qorMemoryManager_Startup();
              qorMemoryAllocator* normal = qorMemoryManager::GetAllocatorForPool(qorMemoryPool_Normal);
              qorStringManager manager;
              void* area = manager.Allocate(100);
              void* large = manager.Allocate(30000);
              EXPECT_EQ(qorStringManagerTesting::GetSource(manager, area), qorStringManagerTesting::Source_GeneralArea);
              EXPECT_TRUE(normal->ContainsBlock(area));
              EXPECT_EQ(qorStringManagerTesting::GetSource(manager, large), qorStringManagerTesting::Source_Heap);
              EXPECT_TRUE(normal->ContainsBlock(large));
              // Read while the large block is still live; giving it back returns 30,016 bytes, the
              // 30,000 requested and 16 more.
              const unsigned freeBefore = normal->GetFreeBytes();
              manager.Deallocate(large);
              EXPECT_EQ(normal->GetFreeBytes(), freeBefore + 30016);
              manager.Deallocate(area);
            }));
}

TEST(StringManagerHeap, ManagerMadeBeforeTheHeapDoesNotStandForIt) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              // Cleared first, so that a manager which set the pool pointer itself would be caught
              // before the start-up fills it in.
              qorMemoryAllocator::s_pool = nullptr;
              qorStringManager early;
              EXPECT_EQ(qorMemoryAllocator::s_pool, nullptr);
              qorMemoryManager_Startup();
              EXPECT_EQ(qorMemoryAllocator::s_pool, qorMemoryManager::GetAllocatorForPool(qorMemoryPool_Normal));
              // The early manager goes on working after the start-up and serves 200 bytes from its
              // general area.
              void* block = early.Allocate(200);
              EXPECT_EQ(qorStringManagerTesting::GetSource(early, block), qorStringManagerTesting::Source_GeneralArea);
              early.Deallocate(block);
            }));
}

}  // namespace
