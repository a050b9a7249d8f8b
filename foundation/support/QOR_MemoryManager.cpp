#include "foundation/support/QOR_MemoryManager.h"

#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryAllocator.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "foundation/support/QOR_ScratchPad.h"
#include "platform/ee/EE_Memory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace qorMemoryManagerImpl {

constexpr std::size_t kKilobyte = 1024;
constexpr std::size_t kMegabyte = 1048576;
// The probe starts at 128 MB and goes down a megabyte at a time, then refines to the kilobyte.
constexpr int kProbeLargestMegabytes = 128;
// What stays with the C library when the heap block is taken.
constexpr unsigned kCLibraryReserve = 131072;
// Bytes of each partition, by qorMemoryManager::MemoryType.
constexpr int kPartitionSizes[qorMemoryManager::MemoryType_Count] = {0, 3145728, 3145728};
constexpr unsigned kStackSize = 131072;
// The border colour asked for when memory runs out (the register shows black whatever is asked).
constexpr int kOutOfMemoryBorderColour = 0xFF0000FF;
// The allocation list holds at most the scratchpad, real-time, DMA-transfer and normal pools.
constexpr int kMaxListedPools = 4;
// Room in front of an aligned block for the address of the block the hook gave.
constexpr std::size_t kAlignedHeaderBytes = sizeof(std::uintptr_t);

struct Pools {
  qorMemoryAllocator* scratchPad = nullptr;
  qorMemoryAllocator* realTime = nullptr;
  qorMemoryAllocator* dmaTransfer = nullptr;  // no region is reserved for it in this program
  qorMemoryAllocator* emergency = nullptr;    // always empty
  qorMemoryAllocator* allocationList[kMaxListedPools] = {};
  int allocationCount = 0;
  qorMemoryAllocator* activeList[kMaxListedPools] = {};
  int activeCount = 0;
};

struct HeapGeometry {
  std::uint8_t* start = nullptr;
  std::uint8_t* end = nullptr;
  unsigned size = 0;
  std::uint8_t* realTimeStart = nullptr;
  std::uint8_t* realTimeEnd = nullptr;
};

// Recorded for the memory statistics; nothing in this program reads them.
struct MemoryLayout {
  std::size_t stackSize = 0;
  std::size_t codeSize = 0;
  std::size_t dataSize = 0;
};

struct AllocationOverride {
  const char* file = nullptr;
  int line = -1;
  const char* function = nullptr;
};

Pools s_pools;
HeapGeometry s_heap;
MemoryLayout s_layout;
AllocationOverride s_override;
int s_partitionSizes[qorMemoryManager::MemoryType_Count] = {};
int s_probedHeapSize = 0;
qorAllocateCallback s_allocateHook = qorInternal_LowLevelMalloc;
qorDeallocateCallback s_deallocateHook = qorInternal_LowLevelFree;

}  // namespace qorMemoryManagerImpl

// The linker's marks around the program's code and data.
extern "C" {
extern char __executable_start[] __attribute__((weak));
extern char __etext[] __attribute__((weak));
extern char _end[] __attribute__((weak));
}

int g_poolsizeRealTime = 0;
int g_allocationPoolGroup = 0;
bool g_allocateHigh = false;
bool g_qorMemoryManager_ignoreOutOfMemoryErrors = false;
qorMemoryAllocator* g_qorMemoryPool = nullptr;

// --- pool control --------------------------------------------------------------------------------------

void qorMemoryManager::SetAllocationPools(int poolSet) {
  using qorMemoryManagerImpl::s_pools;
  g_allocationPoolGroup = poolSet;
  int count = 0;
  qorMemoryAllocator** list = s_pools.allocationList;
  if ((poolSet & qorMemoryPool_ScratchPad) && s_pools.scratchPad) list[count++] = s_pools.scratchPad;
  if ((poolSet & qorMemoryPool_RealTime) && s_pools.realTime) list[count++] = s_pools.realTime;
  if ((poolSet & qorMemoryPool_DmaTransfer) && s_pools.dmaTransfer) list[count++] = s_pools.dmaTransfer;
  // Bits 16 and 32 name the same pool: it is listed once.
  if ((poolSet & (qorMemoryPool_Normal | qorMemoryPool_NormalHigh)) && g_qorMemoryPool) list[count++] = g_qorMemoryPool;
  s_pools.allocationCount = count;
  SetAllocateHigh((poolSet & qorMemoryPool_NormalHigh) != 0);
}

int qorMemoryManager::GetAllocationPools() {
  return g_allocationPoolGroup;
}

void qorMemoryManager::SetAllocateHigh(bool high) {
  g_allocateHigh = high;
  if (g_qorMemoryPool != nullptr) g_qorMemoryPool->SetAllocateHigh(high);
}

qorMemoryAllocator* qorMemoryManager::GetAllocatorForPool(qorMemoryPool pool) {
  using qorMemoryManagerImpl::s_pools;
  switch (pool) {
    case qorMemoryPool_ScratchPad:
      return s_pools.scratchPad;
    case qorMemoryPool_RealTime:
      return s_pools.realTime;
    case qorMemoryPool_DmaTransfer:
      return s_pools.dmaTransfer;
    case qorMemoryPool_Normal:
    case qorMemoryPool_NormalHigh:
      return g_qorMemoryPool;
  }
  return nullptr;
}

int qorMemoryManager::GetPartitionSize(MemoryType type) {
  if (type < 0 || type >= MemoryType_Count) return 0;
  return qorMemoryManagerImpl::s_partitionSizes[type];
}

int qorMemoryManager::GetCurrentID() {
  return 1;
}

void qorMemoryManager::VerifyHeap() {}

void qorMemoryManager::TraceDetailsForBlock(void*) {}

void qorMemoryManagerInternal_SetBlockAllocationInfo(void*, const char*, int, const char*) {}

void qorMemoryManagerInternal_SetCurrentAllocationOverride(const char* file, int line, const char* function) {
  qorMemoryManagerImpl::s_override = {file, line, function};
}

// --- hooks and global allocation -----------------------------------------------------------------------

qorAllocateCallback qorSetAllocateCallback(qorAllocateCallback callback) {
  qorAllocateCallback previous = qorMemoryManagerImpl::s_allocateHook;
  qorMemoryManagerImpl::s_allocateHook = callback;
  return previous;
}

qorDeallocateCallback qorSetDeallocateCallback(qorDeallocateCallback callback) {
  qorDeallocateCallback previous = qorMemoryManagerImpl::s_deallocateHook;
  qorMemoryManagerImpl::s_deallocateHook = callback;
  return previous;
}

void* qorMallocRelease(unsigned size) {
  return qorMemoryManagerImpl::s_allocateHook(size);
}

void qorFreeRelease(void* pointer) {
  qorMemoryManagerImpl::s_deallocateHook(pointer);
}

void* qorInternal_LowLevelMalloc(unsigned size) {
  using qorMemoryManagerImpl::s_pools;
  for (int i = 0; i < s_pools.allocationCount; ++i) {
    if (void* block = s_pools.allocationList[i]->Allocate(size)) return block;
  }
  if (g_qorMemoryPool == nullptr) {
    if (void* block = std::malloc(size)) return block;
  }
  qorInternal_HandleOutOfMemoryError(static_cast<int>(size));
  return nullptr;
}

void qorInternal_LowLevelFree(void* pointer) {
  using qorMemoryManagerImpl::s_pools;
  if (pointer == nullptr) return;
  for (int i = 0; i < s_pools.activeCount; ++i) {
    if (s_pools.activeList[i]->ContainsBlock(pointer)) {
      s_pools.activeList[i]->Deallocate(pointer);
      return;
    }
  }
  // Only the C library can have given it; once the heap has started, such blocks are left alone.
  if (g_qorMemoryPool == nullptr)
    std::free(pointer);
  else
    platform::ee::KeepForever(pointer);
}

void qorInternal_HandleOutOfMemoryError(int) {
  if (g_qorMemoryManager_ignoreOutOfMemoryErrors) return;
  qorSetTraceMask(0xFFFFFFFFu);
  qorPerformanceManagerSetMode(1);
  qorInternal_SetBorderColor(qorMemoryManagerImpl::kOutOfMemoryBorderColour);
  qorTraceStackDump();
  qorFatalErrorMinimal();
}

void* qorInternal_OperatorNew(std::size_t size) {
  if (size == 0) size = 1;
  // The hooks take 32-bit sizes: a larger request cannot be met by any pool.
  if (size > 0xFFFFFFFFu) {
    qorInternal_HandleOutOfMemoryError(-1);
    return nullptr;
  }
  void* block = qorMemoryManagerImpl::s_allocateHook(static_cast<unsigned>(size));
  if (block == nullptr) qorInternal_HandleOutOfMemoryError(static_cast<int>(size));
  return block;
}

void qorInternal_OperatorDelete(void* pointer) {
  qorMemoryManagerImpl::s_deallocateHook(pointer);
}

void* qorInternal_OperatorNewAligned(std::size_t size, std::size_t alignment) {
  using qorMemoryManagerImpl::kAlignedHeaderBytes;
  if (alignment < 16) alignment = 16;
  // Room for the header and for the worst placement of a block the hook may give.
  const std::size_t extra = alignment + kAlignedHeaderBytes;
  if (size > static_cast<std::size_t>(-1) - extra) {
    qorInternal_HandleOutOfMemoryError(-1);
    return nullptr;
  }
  void* raw = qorInternal_OperatorNew(size + extra);
  if (raw == nullptr) return nullptr;
  const std::uintptr_t aligned =
      (reinterpret_cast<std::uintptr_t>(raw) + kAlignedHeaderBytes + alignment - 1) & ~(alignment - 1);
  const auto rawAddress = reinterpret_cast<std::uintptr_t>(raw);
  std::memcpy(reinterpret_cast<void*>(aligned - kAlignedHeaderBytes), &rawAddress, kAlignedHeaderBytes);
  return reinterpret_cast<void*>(aligned);
}

void qorInternal_OperatorDeleteAligned(void* pointer) {
  using qorMemoryManagerImpl::kAlignedHeaderBytes;
  if (pointer == nullptr) return;
  std::uintptr_t rawAddress = 0;
  std::memcpy(&rawAddress, static_cast<std::uint8_t*>(pointer) - kAlignedHeaderBytes, kAlignedHeaderBytes);
  qorInternal_OperatorDelete(reinterpret_cast<void*>(rawAddress));
}

// --- start-up and shutdown -----------------------------------------------------------------------------

namespace {

// Whether the low-level allocator could give a block of `size` bytes: from its pools as it would, or, while it
// has none, from the C library, which is asked without taking the block.
bool ProbeBlock(unsigned size) {
  using qorMemoryManagerImpl::s_pools;
  if (s_pools.allocationCount > 0 || g_qorMemoryPool != nullptr) {
    void* block = qorInternal_LowLevelMalloc(size);
    qorInternal_LowLevelFree(block);
    return block != nullptr;
  }
  if (platform::ee::HostBlockAvailable(size)) return true;
  qorInternal_HandleOutOfMemoryError(static_cast<int>(size));
  return false;
}

}  // namespace

int qorInternal_FindHeapSizeInBytes() {
  using namespace qorMemoryManagerImpl;
  g_qorMemoryManager_ignoreOutOfMemoryErrors = true;
  int megabytes = kProbeLargestMegabytes;
  for (; megabytes > 0; --megabytes) {
    if (ProbeBlock(static_cast<unsigned>(megabytes * kMegabyte))) break;
  }
  int kilobytes = (megabytes + 1) * static_cast<int>(kKilobyte);
  for (; kilobytes > 0; --kilobytes) {
    if (ProbeBlock(static_cast<unsigned>(kilobytes * kKilobyte))) break;
  }
  g_qorMemoryManager_ignoreOutOfMemoryErrors = false;
  s_probedHeapSize = kilobytes * static_cast<int>(kKilobyte);
  return s_probedHeapSize;
}

void qorMemoryManager_ConfigureMemoryLayout() {
  using namespace qorMemoryManagerImpl;
  s_layout.stackSize = kStackSize;
  if (__executable_start != nullptr && __etext != nullptr && _end != nullptr) {
    s_layout.codeSize = static_cast<std::size_t>(__etext - __executable_start);
    s_layout.dataSize = static_cast<std::size_t>(_end - __etext);
  }
}

void* qorInternal_StartupMemoryAllocatorHeap(unsigned size) {
  using qorMemoryManagerImpl::s_pools;
  for (int i = 0; i < s_pools.allocationCount; ++i) {
    if (void* block = s_pools.allocationList[i]->Allocate(size)) return block;
  }
  // The C library's block would lie anywhere in the host's address space; engine pointers must fit
  // in 32 bits, so the heap is low memory of the host.
  return platform::ee::AllocateLow(size);
}

void qorMemoryManager_Startup() {
  using namespace qorMemoryManagerImpl;
  const int total = s_probedHeapSize != 0 ? s_probedHeapSize : qorInternal_FindHeapSizeInBytes();
  const unsigned size = static_cast<unsigned>(total) - kCLibraryReserve;
  auto* heap = static_cast<std::uint8_t*>(qorInternal_StartupMemoryAllocatorHeap(size));
  if (heap == nullptr) {
    qorInternal_HandleOutOfMemoryError(static_cast<int>(size));
    return;
  }
  const unsigned realTimeBytes = g_poolsizeRealTime > 0 ? static_cast<unsigned>(g_poolsizeRealTime) : 0u;

  g_qorMemoryPool = qorMemoryAllocator::CreateInstance(heap, size - realTimeBytes);
  // Static objects of this host program may have laid allocators of their own before the heap started;
  // the statistics must still describe the heap.
  qorMemoryAllocator::s_pool = g_qorMemoryPool;
  s_heap.start = heap;
  s_heap.end = heap + (size - realTimeBytes);
  s_heap.size = size - realTimeBytes;
  if (realTimeBytes != 0) {
    s_heap.realTimeStart = heap + (size - realTimeBytes);
    s_heap.realTimeEnd = heap + size;
  }

  std::memcpy(s_partitionSizes, kPartitionSizes, sizeof s_partitionSizes);
  g_allocateHigh = false;
  qorMemoryManager_InitialisePools();
}

void qorMemoryManager_InitialisePools() {
  using namespace qorMemoryManagerImpl;
  qorMemoryManager::SetAllocationPools(0);

  std::uint8_t* scratchPadPool = platform::ee::Scratchpad() + qorScratchPad::kPoolOffset;
  s_pools.scratchPad = qorMemoryAllocator::CreateInstance(scratchPadPool, qorScratchPad::kPoolBytes);
  qorScratchPad::s_alloc = s_pools.scratchPad;
  s_pools.realTime = nullptr;
  if (s_heap.realTimeStart != nullptr) {
    s_pools.realTime = qorMemoryAllocator::CreateInstance(
        s_heap.realTimeStart, static_cast<unsigned>(s_heap.realTimeEnd - s_heap.realTimeStart));
  }
  s_pools.dmaTransfer = nullptr;
  s_pools.emergency = nullptr;

  int count = 0;
  s_pools.activeList[count++] = s_pools.scratchPad;
  if (s_pools.realTime) s_pools.activeList[count++] = s_pools.realTime;
  if (s_pools.dmaTransfer) s_pools.activeList[count++] = s_pools.dmaTransfer;
  if (g_qorMemoryPool) s_pools.activeList[count++] = g_qorMemoryPool;
  s_pools.activeCount = count;

  qorMemoryManager::SetAllocationPools(qorMemoryPool_Normal);
}

void qorMemoryManager_Shutdown() {
  // The pools' lists stay as they are, so blocks freed later still find their pool; the heap block is
  // not given back.
  if (g_qorMemoryPool != nullptr) {
    qorMemoryAllocator::DeleteInstance(g_qorMemoryPool);
    g_qorMemoryPool = nullptr;
  }
}
