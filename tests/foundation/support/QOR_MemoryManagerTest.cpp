/*
 * Tests the pooled heap from start-up to shutdown, the allocation calls on top of it, aligned
 * blocks, saving the scratchpad and the marking of unused stack. Tests that need a started heap
 * call StartHeap or the start-up itself in a child process, then compare pool addresses and
 * free-byte counts with worked-out values. Tests that need just the size of a request swap in
 * recording hooks and run in the test process. The global pool pointer, the current pool set and
 * the allocate-high switch are shared state, which allocation contexts change and put back.
 */
#include "foundation/support/QOR_MemoryManager.h"

#include "foundation/support/QOR_MemoryAlignedBlock.h"
#include "foundation/support/QOR_MemoryAllocationContext.h"
#include "foundation/support/QOR_MemoryAllocator.h"
#include "foundation/support/QOR_ScratchPad.h"
#include "foundation/support/QOR_StackChecker.h"
#include "platform/ee/EE_Memory.h"
#include "tests/support/TS_ChildProcess.h"
#include "tests/support/TS_FreeTreeChecker.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cstdint>
#include <cstring>
#include <vector>

// The heap starts once per process, so every test that needs it runs in a child process of its own.

namespace qorMemoryManagerTest {

constexpr unsigned kRealTimeBytes = 65536;

// Starts the heap as the run-time start-up does; returns what the probe found.
int StartHeap() {
  // The size has to be set before the start-up, which carves the real-time pool out of the heap
  // block. With zero here that pool would not exist and GetAllocatorForPool would give null for
  // it.
  g_poolsizeRealTime = kRealTimeBytes;
  // Probed before the start-up takes its block, so that a test can work out the expected pool
  // sizes from the same figure.
  const int probed = qorInternal_FindHeapSizeInBytes();
  qorMemoryManager_Startup();
  return probed;
}

std::uintptr_t AddressOf(const void* pointer) {
  return reinterpret_cast<std::uintptr_t>(pointer);
}

bool InPool(qorMemoryPool pool, const void* pointer) {
  // Some pools have no allocator, such as the DMA-transfer pool. The null check turns that case
  // into false, so a wrong pool fails the expectation instead of crashing the child.
  qorMemoryAllocator* allocator = qorMemoryManager::GetAllocatorForPool(pool);
  return allocator != nullptr && allocator->ContainsBlock(pointer);
}

void ExpectTreeIntact(qorMemoryPool pool) {
  // The allocator is dereferenced without a check, so the pool passed in must exist.
  testsupport::FreeTreeReport report = testsupport::CheckFreeTree(*qorMemoryManager::GetAllocatorForPool(pool));
  EXPECT_TRUE(report.ok) << report.problem;
}

void FillScratchPadPool() {
  // Asks the allocator directly, because there a full pool answers null, while operator new would
  // end the process. From a fresh pool of 12512 free bytes, blocks of 1008 bytes (1000 plus
  // overhead) fit 12 times and leave 416.
  while (qorMemoryManager::GetAllocatorForPool(qorMemoryPool_ScratchPad)->Allocate(1000) != nullptr) {
  }
  // Requests for zero bytes still take a smallest block, so this loop uses up the remainder that
  // was too small for 1000 bytes. Afterwards even a 24-byte request finds no room.
  while (qorMemoryManager::GetAllocatorForPool(qorMemoryPool_ScratchPad)->Allocate(0) != nullptr) {
  }
}

// Hooks that record what they are asked and serve it from the C library.
struct HookLog {
  std::vector<unsigned> sizes;
  std::vector<void*> freed;
};
// Global because the hooks are plain functions and have no object to write to. It holds the calls
// made since the latest RecordingHooks was constructed.
HookLog g_hookLog;
void* RecordingAllocate(unsigned size) {
  g_hookLog.sizes.push_back(size);
  return std::malloc(size);
}
void RecordingDeallocate(void* pointer) {
  g_hookLog.freed.push_back(pointer);
  std::free(pointer);
}
void* FailingAllocate(unsigned) {
  return nullptr;
}

// Installs the recording hooks for one scope and puts the former ones back at its end, so that a
// test in the shared process leaves nothing behind. Objects that free memory through the hooks
// must be declared after it, so that they are destroyed first.
class RecordingHooks {
 public:
  RecordingHooks() {
    // Cleared before the hooks go in, so counts from an earlier test or loop pass do not leak into
    // this one.
    g_hookLog = {};
    // Setting a callback returns the one it replaces, which is kept here for the destructor.
    m_allocate = qorSetAllocateCallback(RecordingAllocate);
    m_deallocate = qorSetDeallocateCallback(RecordingDeallocate);
  }
  ~RecordingHooks() {
    qorSetAllocateCallback(m_allocate);
    qorSetDeallocateCallback(m_deallocate);
  }

 private:
  qorAllocateCallback m_allocate;
  qorDeallocateCallback m_deallocate;
};

TEST(MemoryManagerStartup, BuildsThePoolsOverTheHeapBlockAndTheScratchPad) {
  // An ASSERT inside the lambda leaves just the lambda, so the outcome travels back as the child's
  // result, where zero means success.
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              // Shows that the child begins with no heap, so the pools found below come from this
              // start-up.
              EXPECT_EQ(g_qorMemoryPool, nullptr);
              const int probed = StartHeap();
              qorMemoryAllocator* normal = g_qorMemoryPool;
              ASSERT_NE(normal, nullptr);
              EXPECT_EQ(qorMemoryAllocator::s_pool, normal);
              EXPECT_EQ(qorMemoryManager::GetAllocatorForPool(qorMemoryPool_Normal), normal);
              // Both names lead to one allocator; the high variant differs in the end of the pool
              // it allocates from.
              EXPECT_EQ(qorMemoryManager::GetAllocatorForPool(qorMemoryPool_NormalHigh), normal);
              EXPECT_EQ(qorMemoryManager::GetAllocatorForPool(qorMemoryPool_DmaTransfer), nullptr);
              EXPECT_EQ(qorMemoryManager::GetAllocatorForPool(static_cast<qorMemoryPool>(2)), nullptr);
              EXPECT_EQ(qorMemoryManager::GetAllocationPools(), qorMemoryPool_Normal);
              EXPECT_FALSE(g_allocateHigh);

              // 128 KB stay with the C library; the real-time pool is the top of the block.
              const unsigned heapBytes = static_cast<unsigned>(probed) - 131072u;
              // Example: a probe of 33554432 leaves a heap block of 33423360 bytes. Taking off
              // 65536 for the real-time pool gives 33357824, and the 32 bytes that a pool spends
              // on itself leave 33357792 free.
              EXPECT_EQ(normal->GetFreeBytes(), heapBytes - kRealTimeBytes - 32u);
              qorMemoryAllocator* realTime = qorMemoryManager::GetAllocatorForPool(qorMemoryPool_RealTime);
              ASSERT_NE(realTime, nullptr);
              EXPECT_EQ(realTime->GetFreeBytes(), kRealTimeBytes - 32u);
              // The allocator object sits at the start of the memory it manages, so its address is
              // also where its pool begins.
              EXPECT_EQ(AddressOf(realTime), AddressOf(normal) + heapBytes - kRealTimeBytes);

              qorMemoryAllocator* scratchPad = qorMemoryManager::GetAllocatorForPool(qorMemoryPool_ScratchPad);
              EXPECT_EQ(scratchPad, qorScratchPad::s_alloc);
              // The first 3840 bytes lie outside the pool. Together with the pool's own 32 bytes
              // and its 12512 free bytes they make 16384.
              EXPECT_EQ(AddressOf(scratchPad), AddressOf(platform::ee::Scratchpad()) + 3840u);
              EXPECT_EQ(scratchPad->GetFreeBytes(), 12512u);

              EXPECT_EQ(qorMemoryManager::GetPartitionSize(qorMemoryManager::MemoryType_None), 0);
              EXPECT_EQ(qorMemoryManager::GetPartitionSize(qorMemoryManager::MemoryType_Partition1), 3145728);
              EXPECT_EQ(qorMemoryManager::GetPartitionSize(qorMemoryManager::MemoryType_Partition2), 3145728);
              EXPECT_EQ(qorMemoryManager::GetCurrentID(), 1);
            }));
}

TEST(MemoryManagerStartup, NoRealTimePoolWhenItsSizeIsZero) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              // Set by hand rather than through StartHeap, which would ask for a real-time pool of
              // 65536 bytes.
              g_poolsizeRealTime = 0;
              qorMemoryManager_Startup();
              EXPECT_EQ(qorMemoryManager::GetAllocatorForPool(qorMemoryPool_RealTime), nullptr);
              // The set names a pool that does not exist next to one that does. The missing one
              // has to be passed over, not treated as running out of memory.
              qorMemoryManager::SetAllocationPools(qorMemoryPool_RealTime | qorMemoryPool_Normal);
              EXPECT_TRUE(InPool(qorMemoryPool_Normal, qorMallocRelease(100)));
            }));
}

TEST(MemoryManagerStartup, HeapProbeGivesWholeKilobytes) {
  // Probing does not start the heap, so this test can run in the test process itself.
  const int bytes = qorInternal_FindHeapSizeInBytes();
  EXPECT_GT(bytes, 0);
  EXPECT_LE(bytes, 129 * 1048576);
  EXPECT_EQ(bytes % 1024, 0);
  // The switch must be off after the probe. Left on, it would make later allocations return null
  // where the program expects a fatal stop.
  EXPECT_FALSE(g_qorMemoryManager_ignoreOutOfMemoryErrors);
}

TEST(MemoryManagerStartup, BeforeStartUpTheCLibraryServesAndTakesBack) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              void* early = qorInternal_LowLevelMalloc(100);
              ASSERT_NE(early, nullptr);
              qorInternal_LowLevelFree(early);  // back to the C library: a double free here would abort
              // Taken from the C library and handed back after the pools exist, which is the case
              // of memory allocated during early start-up.
              void* kept = qorInternal_LowLevelMalloc(64);
              std::memset(kept, 0x5A, 64);
              StartHeap();
              // A block that no pool holds is left alone after start-up (the C library would reuse its bytes).
              const unsigned normalFree = g_qorMemoryPool->GetFreeBytes();
              qorInternal_OperatorDelete(kept);
              // Checks the bytes one by one, since a block really given back to the C library
              // would have some of them overwritten by its bookkeeping.
              for (int i = 0; i < 64; ++i) ASSERT_EQ(static_cast<std::uint8_t*>(kept)[i], 0x5A);
              EXPECT_EQ(g_qorMemoryPool->GetFreeBytes(), normalFree);
              // Not even a block that never came from anywhere.
              alignas(16) std::uint8_t onStack[64] = {};
              // Points into the middle of the array, so the bytes just in front of it are also
              // valid to read. Passing this address on to the C library's free would abort.
              qorInternal_LowLevelFree(onStack + 16);
            }));
}

// A pool set is a sum of pool values: 17 is 1 + 16, 20 is 4 + 16, 21 is 1 + 4 + 16 and 24 is 8 +
// 16. The pools are tried as scratchpad, real-time, then normal, whatever else the set contains,
// so 21 lands in the scratchpad and 20 in the real-time pool.
TEST(MemoryManagerPools, PoolSetsChooseThePoolsInTheirFixedOrder) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              StartHeap();
              struct Case {
                int poolSet;
                qorMemoryPool expected;
              };
              const Case cases[] = {
                  {qorMemoryPool_ScratchPad, qorMemoryPool_ScratchPad},
                  {qorMemoryPool_RealTime, qorMemoryPool_RealTime},
                  {qorMemoryPool_Normal, qorMemoryPool_Normal},
                  {qorMemoryPool_NormalHigh, qorMemoryPool_Normal},
                  {17, qorMemoryPool_ScratchPad},
                  {21, qorMemoryPool_ScratchPad},
                  {20, qorMemoryPool_RealTime},
                  {24, qorMemoryPool_Normal},  // the DMA-transfer pool does not exist
              };
              for (const Case& c : cases) {
                SCOPED_TRACE(c.poolSet);
                // Lives for one loop pass, so the next case starts from the normal set again, as
                // the check after the loop confirms.
                qorMemoryAllocationContext context(c.poolSet);
                EXPECT_EQ(qorMemoryManager::GetAllocationPools(), c.poolSet);
                void* block = qorInternal_OperatorNew(40);
                EXPECT_TRUE(InPool(c.expected, block));
                // The block goes back while the context is still active, so the tree checks at the
                // end see pools that have both allocated and freed.
                qorInternal_OperatorDelete(block);
              }
              EXPECT_EQ(qorMemoryManager::GetAllocationPools(), qorMemoryPool_Normal);
              ExpectTreeIntact(qorMemoryPool_ScratchPad);
              ExpectTreeIntact(qorMemoryPool_RealTime);
              ExpectTreeIntact(qorMemoryPool_Normal);
            }));
}

TEST(MemoryManagerPools, FullScratchPadOverflowsIntoTheNormalPoolUnderSet17) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              StartHeap();
              FillScratchPadPool();
              // Set 17 holds the scratchpad and the normal pool. The first is full, so the request
              // moves on to the second instead of failing.
              qorMemoryAllocationContext context(17);
              void* block = qorInternal_OperatorNew(24);
              EXPECT_TRUE(InPool(qorMemoryPool_Normal, block));
            }));
}

TEST(MemoryManagerPoolsDeathTest, FullScratchPadUnderSet1RunsOutOfMemory) {
  // EXPECT_EXIT runs its statement in a child process, so starting the heap here does not touch
  // the other tests. Set 1 has no second pool to fall back on, which makes the full scratchpad
  // fatal.
  EXPECT_EXIT(
      {
        StartHeap();
        FillScratchPadPool();
        qorMemoryAllocationContext context(qorMemoryPool_ScratchPad);
        qorInternal_OperatorNew(24);
      },
      ::testing::ExitedWithCode(1), "Generic fatal error");
}

TEST(MemoryManagerPoolsDeathTest, RequestLargerThanTheHeapRunsOutOfMemory) {
  EXPECT_EXIT(
      {
        StartHeap();
        qorInternal_OperatorNew(std::size_t{512} << 20);
      },
      ::testing::ExitedWithCode(1), "Generic fatal error");
}

TEST(MemoryManagerPools, IgnoreSwitchTurnsRunningOutIntoNull) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              StartHeap();
              g_qorMemoryManager_ignoreOutOfMemoryErrors = true;
              EXPECT_EQ(qorInternal_LowLevelMalloc(512u << 20), nullptr);
              EXPECT_EQ(qorMallocRelease(512u << 20), nullptr);
              // 2^33 does not fit in the 32-bit size that the hooks take. Cut down to 32 bits it
              // would become 0 and succeed with a smallest block, so null shows that the size is
              // not simply truncated.
              EXPECT_EQ(qorInternal_OperatorNew(std::size_t{1} << 33), nullptr);
              g_qorMemoryManager_ignoreOutOfMemoryErrors = false;
            }));
}

TEST(MemoryManagerPools, Set32AllocatesDownwardsFromTheTopUntilTheContextEnds) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              StartHeap();
              // Marks the low end of the pool. The last address check measures from this block
              // once the context has ended.
              void* low = qorInternal_OperatorNew(16);
              std::uintptr_t previous = 0;
              {
                qorMemoryAllocationContext context(qorMemoryPool_NormalHigh);
                EXPECT_TRUE(g_allocateHigh);
                EXPECT_TRUE(g_qorMemoryPool->GetAllocateHigh());
                for (int i = 0; i < 4; ++i) {
                  void* block = qorInternal_OperatorNew(100);
                  EXPECT_TRUE(InPool(qorMemoryPool_Normal, block));
                  if (previous != 0) {
                    // A request for 100 bytes takes 112 with its overhead, rounded up to 16.
                    // Allocating from the top, each block therefore starts 112 bytes below the one
                    // before it.
                    EXPECT_EQ(AddressOf(block), previous - 112);
                  }
                  previous = AddressOf(block);
                }
              }
              EXPECT_FALSE(g_allocateHigh);
              EXPECT_FALSE(g_qorMemoryPool->GetAllocateHigh());
              // Back to allocating upwards: the next block follows directly after the first one,
              // whose 16 bytes take up 32. The four high blocks left the low end untouched.
              EXPECT_EQ(AddressOf(qorInternal_OperatorNew(16)), AddressOf(low) + 32);
              ExpectTreeIntact(qorMemoryPool_Normal);
            }));
}

TEST(MemoryManagerPools, ContextsNestAndRestoreTheSetBeforeThem) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              StartHeap();
              {
                qorMemoryAllocationContext outer(qorMemoryPool_NormalHigh);
                {
                  qorMemoryAllocationContext inner(qorMemoryPool_ScratchPad);
                  EXPECT_EQ(qorMemoryManager::GetAllocationPools(), qorMemoryPool_ScratchPad);
                  // The inner context has to switch allocate-high off as well as change the set,
                  // otherwise the outer setting would carry over into the scratchpad.
                  EXPECT_FALSE(g_allocateHigh);
                }
                EXPECT_EQ(qorMemoryManager::GetAllocationPools(), qorMemoryPool_NormalHigh);
                EXPECT_TRUE(g_allocateHigh);
                // The switch exists twice, as a global and inside the normal pool's allocator.
                // Restoring one without the other would leave them in disagreement.
                EXPECT_TRUE(g_qorMemoryPool->GetAllocateHigh());
              }
              // Allocate-high turned on by hand does not outlive the context it was turned on in.
              {
                qorMemoryAllocationContext context(qorMemoryPool_Normal);
                qorMemoryManager::SetAllocateHigh(true);
                EXPECT_TRUE(g_qorMemoryPool->GetAllocateHigh());
              }
              EXPECT_FALSE(g_allocateHigh);
              EXPECT_FALSE(g_qorMemoryPool->GetAllocateHigh());
            }));
}

TEST(MemoryManagerGlobalAllocation, NewOfZeroBytesGivesDistinctSmallestBlocks) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              StartHeap();
              void* a = qorInternal_OperatorNew(0);
              void* b = qorInternal_OperatorNew(0);
              ASSERT_NE(a, nullptr);
              ASSERT_NE(b, nullptr);
              EXPECT_NE(a, b);
              // A request for zero bytes still takes the smallest block of 32 bytes, which is what
              // keeps the two addresses apart.
              EXPECT_EQ(AddressOf(b) - AddressOf(a), 32u);
              // Counted while both blocks are held, so freeing them must add 2 * 32 = 64 bytes.
              const unsigned before = g_qorMemoryPool->GetFreeBytes();
              qorInternal_OperatorDelete(a);
              qorInternal_OperatorDelete(b);
              EXPECT_EQ(g_qorMemoryPool->GetFreeBytes(), before + 64);
            }));
}

TEST(MemoryManagerGlobalAllocation, EverythingGoesThroughTheInstalledHooks) {
  RecordingHooks hooks;
  void* a = qorInternal_OperatorNew(0);
  void* b = qorMallocRelease(77);
  qorFreeRelease(b);
  qorInternal_OperatorDelete(a);
  // Operator new raises a request of 0 to 1 before it calls the hook, while 77 passes through
  // unchanged. The pool overhead does not show up here because it is added below the hooks.
  EXPECT_EQ(g_hookLog.sizes, (std::vector<unsigned>{1, 77}));
  EXPECT_EQ(g_hookLog.freed, (std::vector<void*>{b, a}));

  // Setting a hook hands back the one it replaces.
  EXPECT_EQ(qorSetAllocateCallback(FailingAllocate), RecordingAllocate);
  // A null from the hook comes straight back to the caller of qorMallocRelease; operator new
  // treats the same null as fatal.
  EXPECT_EQ(qorMallocRelease(10), nullptr);  // no out-of-memory stop on this path
  EXPECT_EQ(qorSetAllocateCallback(RecordingAllocate), FailingAllocate);
}

TEST(MemoryManagerGlobalAllocationDeathTest, NullFromTheHookStopsOperatorNew) {
  EXPECT_EXIT(
      {
        qorSetAllocateCallback(FailingAllocate);
        qorInternal_OperatorNew(8);
      },
      ::testing::ExitedWithCode(1), "Generic fatal error");
}

TEST(MemoryManagerGlobalAllocation, AlignedOperatorFormsAlignAndFreeTheWholeBlock) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              StartHeap();
              const unsigned before = g_qorMemoryPool->GetFreeBytes();
              for (std::size_t alignment : {1u, 16u, 32u, 64u, 128u, 4096u}) {
                SCOPED_TRACE(alignment);
                void* block = qorInternal_OperatorNewAligned(100, alignment);
                ASSERT_NE(block, nullptr);
                // Blocks are aligned to 16 at least, so an alignment of 1 is checked against 16.
                EXPECT_EQ(AddressOf(block) % (alignment < 16 ? 16 : alignment), 0u);
                // Writes the full 100 bytes, so that an aligned block reaching past its raw block
                // would damage the pool's bookkeeping and show up in the tree check.
                std::memset(block, 0xEE, 100);
                qorInternal_OperatorDeleteAligned(block);
                // The padding in front of the aligned address has to be returned too. Freeing from
                // the aligned address alone would not bring the count back to where it began.
                EXPECT_EQ(g_qorMemoryPool->GetFreeBytes(), before);
              }
              qorInternal_OperatorDeleteAligned(nullptr);
              ExpectTreeIntact(qorMemoryPool_Normal);
            }));
}

TEST(MemoryAlignedBlock, PadsTheRequestAndRoundsTheStartUp) {
  struct Case {
    int size;
    int alignment;
    unsigned request;
  };
  // Above an alignment of 16 the request grows by the alignment minus 16, as raw blocks are
  // already aligned to 16: 100 + 64 - 16 = 148 and 100 + 128 - 16 = 212. An empty request becomes
  // 1 without padding, and 48 at an alignment of 64.
  const Case cases[] = {{100, 64, 148}, {100, 16, 100}, {100, 8, 100}, {100, 128, 212}, {0, 16, 1}, {0, 64, 48}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " at " << c.alignment);
    // Declared before the block, so the block is destroyed while the recording hooks are still in
    // place.
    RecordingHooks hooks;
    qorMemoryAlignedBlock block;
    EXPECT_EQ(block.GetAlignedMemory(), nullptr);
    void* aligned = block.Allocate(c.size, c.alignment);
    ASSERT_EQ(g_hookLog.sizes.size(), 1u);
    EXPECT_EQ(g_hookLog.sizes[0], c.request);
    EXPECT_EQ(aligned, block.GetAlignedMemory());
    EXPECT_EQ(AddressOf(aligned) % c.alignment, 0u);
    block.Validate();
    block.Deallocate();
    EXPECT_EQ(block.GetAlignedMemory(), nullptr);
    ASSERT_EQ(g_hookLog.freed.size(), 1u);
    // The raw block goes back, and it holds the aligned range.
    EXPECT_LE(AddressOf(g_hookLog.freed[0]), AddressOf(aligned));
    // The worst case fits exactly: for 100 bytes at 64, a raw start 16 past a multiple of 64 moves
    // up by 48, and 48 + 100 is the requested 148.
    EXPECT_LE(AddressOf(aligned) + c.size, AddressOf(g_hookLog.freed[0]) + c.request);
  }
}

TEST(MemoryAlignedBlock, DestructorFreesWhatIsStillHeld) {
  RecordingHooks hooks;
  {
    qorMemoryAlignedBlock held;
    held.Allocate(10, 64);
    qorMemoryAlignedBlock empty;
  }
  // Two blocks have gone out of scope but one free is recorded, so a block that never allocated
  // frees nothing.
  EXPECT_EQ(g_hookLog.freed.size(), 1u);
}

TEST(MemoryAlignedBlock, AllocateHighTakesTheTopOfTheNormalPool) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              StartHeap();
              qorMemoryAlignedBlock block;
              block.SetAllocateHigh(true);
              void* aligned = block.Allocate(1000, 64);
              EXPECT_TRUE(InPool(qorMemoryPool_Normal, aligned));
              const std::uintptr_t top = AddressOf(g_qorMemoryPool) + g_qorMemoryPool->GetExtent();
              // The request is 1000 + 48 bytes plus overhead, so a block taken from the top starts
              // well within the last 2048 bytes.
              EXPECT_GT(AddressOf(aligned), top - 2048);
              // The block's own high setting applies during its Allocate call and leaves the
              // global set and switch as they were.
              EXPECT_EQ(qorMemoryManager::GetAllocationPools(), qorMemoryPool_Normal);
              EXPECT_FALSE(g_allocateHigh);
            }));
}

TEST(ScratchPad, SaveThenRestoreBringsBackVariablesAndPool) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              StartHeap();
              std::uint8_t* scratchpad = platform::ee::Scratchpad();
              for (unsigned i = 0; i < qorScratchPad::kVariableBytes; ++i)
                scratchpad[i] = static_cast<std::uint8_t>(i * 7);
              qorMemoryAllocator* pool = qorScratchPad::s_alloc;
              // Three blocks of different sizes, the first of which is freed again below. That
              // leaves a hole in front of the used blocks, so the saved pool has more to its free
              // tree than one remaining piece.
              void* kept[3] = {pool->Allocate(100), pool->Allocate(500), pool->Allocate(40)};
              std::memset(kept[1], 0x33, 500);
              pool->Deallocate(kept[0]);
              // The last four bytes of the scratchpad are left out here and in the overwrite
              // below, so the test neither compares nor changes them.
              std::vector<std::uint8_t> before(scratchpad, scratchpad + qorScratchPad::kSize - 4);

              qorScratchPad::SaveToMainMemory();
              EXPECT_EQ(0, std::memcmp(g_qorScratchPadSaveBuffer, scratchpad, qorScratchPad::kVariableBytes));
              // The save buffer holds the variables first and the pool directly behind them,
              // including the allocator object at its start.
              EXPECT_EQ(
                  0, std::memcmp(g_qorScratchPadSaveBuffer + qorScratchPad::kVariableBytes, pool, pool->GetExtent()));

              // Someone else uses the whole scratchpad in between.
              std::memset(scratchpad, 0xA5, qorScratchPad::kSize - 4);
              qorScratchPad::RestoreFromMainMemory();

              EXPECT_EQ(0, std::memcmp(before.data(), scratchpad, before.size()));
              testsupport::FreeTreeReport report = testsupport::CheckFreeTree(*pool);
              EXPECT_TRUE(report.ok) << report.problem;
              pool->Deallocate(kept[1]);
              pool->Deallocate(kept[2]);
              // All three blocks are back, so the count must equal that of a fresh pool. This
              // shows that the restored allocator works and does not merely look the same.
              EXPECT_EQ(pool->GetFreeBytes(), 12512u);
            }));
}

TEST(MemoryManagerShutdown, ForgetsTheHeapButBlocksStillGoBackToTheirPools) {
  EXPECT_EQ(0, testsupport::RunInChildProcess([] {
              StartHeap();
              // Kept in a local, because the shutdown sets the global pointer to null while the
              // pool's memory can still be read.
              qorMemoryAllocator* normal = g_qorMemoryPool;
              void* block = qorInternal_OperatorNew(1000);
              const unsigned before = normal->GetFreeBytes();
              qorMemoryManager_Shutdown();
              EXPECT_EQ(g_qorMemoryPool, nullptr);
              EXPECT_EQ(qorMemoryAllocator::s_pool, nullptr);
              qorInternal_OperatorDelete(block);
              // 1000 bytes take 1008 with their overhead. Freeing after the shutdown finds the
              // pool although both global pointers are already null.
              EXPECT_EQ(normal->GetFreeBytes(), before + 1008);
            }));
}

// Reads stack bytes below the live frames, where no object lives.
__attribute__((no_sanitize_address, noinline)) std::uint8_t ReadStackByte(std::uintptr_t address) {
  // The volatile read keeps the compiler from dropping or reordering an access to memory that, in
  // its view, holds no object.
  return *reinterpret_cast<volatile std::uint8_t*>(address);
}

TEST(StackChecker, FillsTheUnusedStackWithTheMarkByte) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_getattr_np(pthread_self(), &attributes), 0);
  void* base = nullptr;
  std::size_t size = 0;
  pthread_attr_getstack(&attributes, &base, &size);
  pthread_attr_destroy(&attributes);
  // Guards the subtraction below: with a smaller stack the address would fall under its lowest
  // byte.
  ASSERT_GT(size, 131072u);
  // pthread_attr_getstack gives the lowest address, and the stack grows down from base + size.
  // With a stack of 8388608 bytes this is base + 8257536, which is 131072 below the top and far
  // under the live frames.
  const std::uintptr_t lowest = AddressOf(base) + size - 131072;
  qorStackChecker_Startup();
  EXPECT_EQ(ReadStackByte(lowest), 0xCC);
  EXPECT_EQ(ReadStackByte(lowest + 4096), 0xCC);
  qorStackChecker_Shutdown();
}

}  // namespace qorMemoryManagerTest
