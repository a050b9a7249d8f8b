// The program's heap: memory pools laid over allocator regions, the current pool set that says which pools
// the next allocation may use and in which order, the replaceable allocation hooks behind the global
// operators, the out-of-memory stop, and the heap's start-up and shutdown.
#pragma once
#include <cstddef>

class qorMemoryAllocator;

// Pool bits; a pool set is a combination of them. There is no pool 2.
enum qorMemoryPool {
  qorMemoryPool_ScratchPad = 1,
  qorMemoryPool_RealTime = 4,
  qorMemoryPool_DmaTransfer = 8,
  qorMemoryPool_Normal = 16,
  qorMemoryPool_NormalHigh = 32,  // the normal pool, allocating from its top
};

class qorMemoryManager {
 public:
  // Partitions of the memory layout; type 1 sizes the render device's DMA buffers, the movie player and
  // the zip loader's borrowed buffers.
  enum MemoryType {
    MemoryType_None = 0,
    MemoryType_Partition1 = 1,
    MemoryType_Partition2 = 2,
    MemoryType_Count = 3,
  };

  // Makes `poolSet` current: the allocation list becomes scratchpad, real-time, DMA transfer, normal (in
  // that order, existing pools only), and bit 32 turns allocate-high on (its absence turns it off).
  static void SetAllocationPools(int poolSet);
  static int GetAllocationPools();
  // Sets the allocate-high switch without touching the set; the next SetAllocationPools overrides it.
  static void SetAllocateHigh(bool high);
  // Null for a pool that does not exist and for values that are no pool.
  static qorMemoryAllocator* GetAllocatorForPool(qorMemoryPool pool);
  static int GetPartitionSize(MemoryType type);
  // Allocations are not counted: always 1.
  static int GetCurrentID();
  static void VerifyHeap();
  static void TraceDetailsForBlock(void* block);
};

// Bytes of the real-time pool, taken from the top of the heap block (0: no real-time pool).
extern int g_poolsizeRealTime;
// The current pool set.
extern int g_allocationPoolGroup;
// Mirrored into the normal pool's allocate-high flag.
extern bool g_allocateHigh;
// While set, running out of memory returns null instead of stopping (the heap probe).
extern bool g_qorMemoryManager_ignoreOutOfMemoryErrors;
// The normal pool, which is also the heap's main allocator; null while the heap has not started.
extern qorMemoryAllocator* g_qorMemoryPool;

// The two hooks behind every allocation; setting one returns the previous one.
using qorAllocateCallback = void* (*)(unsigned size);
using qorDeallocateCallback = void (*)(void* pointer);
qorAllocateCallback qorSetAllocateCallback(qorAllocateCallback callback);
qorDeallocateCallback qorSetDeallocateCallback(qorDeallocateCallback callback);

// The allocate hook's result as it is, null included: no out-of-memory stop of its own.
void* qorMallocRelease(unsigned size);
void qorFreeRelease(void* pointer);

// The default hooks. LowLevelMalloc tries the allocation list in order; before the heap has started the
// C library serves what the pools cannot, afterwards running out of memory stops the program. LowLevelFree
// hands a block to the pool that holds it; one that no pool holds goes back to the C library before the
// heap has started and is ignored afterwards.
void* qorInternal_LowLevelMalloc(unsigned size);
void qorInternal_LowLevelFree(void* pointer);

// The out-of-memory stop: returns only while the ignore switch is set.
void qorInternal_HandleOutOfMemoryError(int size);

// Bodies of the program's global operators new and delete (a size of 0 becomes 1; running out of memory
// stops the program). The aligned forms keep the hook's block address just below the aligned start.
void* qorInternal_OperatorNew(std::size_t size);
void qorInternal_OperatorDelete(void* pointer);
void* qorInternal_OperatorNewAligned(std::size_t size, std::size_t alignment);
void qorInternal_OperatorDeleteAligned(void* pointer);

// Start-up, in the order the run-time start-up calls them, and shutdown.
// The largest block the C library will give, to the kilobyte (at most 129 MB); it sizes the heap block.
int qorInternal_FindHeapSizeInBytes();
void qorMemoryManager_ConfigureMemoryLayout();
void qorMemoryManager_Startup();
void qorMemoryManager_Shutdown();
// The heap block: from the allocation list when it can, otherwise low memory of the host.
void* qorInternal_StartupMemoryAllocatorHeap(unsigned size);
void qorMemoryManager_InitialisePools();

// Allocation attribution for memory statistics: nothing reads it in this program.
void qorMemoryManagerInternal_SetBlockAllocationInfo(void* block, const char* file, int line, const char* function);
void qorMemoryManagerInternal_SetCurrentAllocationOverride(const char* file, int line, const char* function);
