#include "foundation/support/QOR_StringManager.h"

#include "foundation/support/QOR_MemoryAllocator.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "foundation/support/QOR_String.h"
#include "foundation/support/QOR_StringManager_Testing.h"
#include "platform/ee/EE_Memory.h"

#include <cstdint>
#include <new>

namespace {

// Block sizes and counts of the three arrays: 68,800 + 89,600 + 38,400 bytes.
constexpr unsigned kStringBlockSizes[3] = {16, 32, 64};
constexpr unsigned kStringBlockCounts[3] = {4300, 2800, 600};
// The private area behind the arrays, served by its own block allocator.
constexpr unsigned kStringGeneralAreaSize = 20480;

qorStringManager* g_qorStringManager = nullptr;

}  // namespace

// One array of fixed-size blocks: a free list threaded through the freed blocks (a block's first word
// points to the next) and a count of the blocks ever handed out. The blocks follow the record.
class qorStringManager::BlockArray {
 public:
  static BlockArray* Create(unsigned blockSize, unsigned blockCount) {
    void* memory = ::operator new(kHeaderSize + static_cast<std::size_t>(blockSize) * blockCount);
    return new (memory) BlockArray(blockSize, blockCount);
  }
  static void Destroy(BlockArray* array) {
    array->~BlockArray();
    ::operator delete(static_cast<void*>(array));
  }

  void* Take() {
    if (m_freeHead != nullptr) {
      void* block = m_freeHead;
      m_freeHead = *static_cast<void**>(block);
      return block;
    }
    if (m_highWater < m_blockCount) return Blocks() + static_cast<std::size_t>(m_highWater++) * m_blockSize;
    return nullptr;
  }
  void Give(void* block) {
    *static_cast<void**>(block) = m_freeHead;
    m_freeHead = block;
  }
  bool Contains(const void* pointer) const {
    auto* p = static_cast<const unsigned char*>(pointer);
    return p >= Blocks() && p < Blocks() + static_cast<std::size_t>(m_blockSize) * m_blockCount;
  }
  unsigned GetBlockSize() const { return m_blockSize; }
  unsigned GetHighWater() const { return m_highWater; }

 private:
  // The blocks start 16-byte aligned after the record.
  static constexpr std::size_t kHeaderSize = 32;

  BlockArray(unsigned blockSize, unsigned blockCount) : m_blockSize(blockSize), m_blockCount(blockCount) {}
  unsigned char* Blocks() { return reinterpret_cast<unsigned char*>(this) + kHeaderSize; }
  const unsigned char* Blocks() const { return reinterpret_cast<const unsigned char*>(this) + kHeaderSize; }

  void* m_freeHead = nullptr;
  unsigned m_highWater = 0;
  unsigned m_blockSize;
  unsigned m_blockCount;
};

static_assert(sizeof(void*) <= 16, "a free block must hold the link to the next one");

qorStringManager* qorStringManager::GetInstance() {
  if (g_qorStringManager == nullptr) g_qorStringManager = new qorStringManager();
  return g_qorStringManager;
}

qorStringManager::qorStringManager()
    : m_arrays{}, m_generalArea(nullptr), m_generalAllocator(nullptr), m_generalAreaMapped(false), m_ready(false) {
  for (int i = 0; i < 3; ++i) m_arrays[i] = BlockArray::Create(kStringBlockSizes[i], kStringBlockCounts[i]);

  void* area = qorInternal_LowLevelMalloc(kStringGeneralAreaSize);
  if (reinterpret_cast<std::uintptr_t>(area) > 0xFFFFFFFFu - kStringGeneralAreaSize) {
    // The area's allocator keeps 32-bit links; a C library block from before the heap started may lie
    // above 4 GiB on this host, so take low memory instead.
    qorInternal_LowLevelFree(area);
    area = platform::ee::AllocateLow(kStringGeneralAreaSize);
    m_generalAreaMapped = true;
  }
  m_generalArea = static_cast<unsigned char*>(area);
  qorMemoryAllocator* statisticsPool = qorMemoryAllocator::s_pool;
  m_generalAllocator = qorMemoryAllocator::CreateInstance(m_generalArea, kStringGeneralAreaSize);
  // When strings are made before the heap starts, this would be the first allocator of the program: it must
  // not stand for the heap in the free-memory statistics.
  if (statisticsPool == nullptr && qorMemoryAllocator::s_pool == m_generalAllocator)
    qorMemoryAllocator::s_pool = nullptr;
  m_ready = true;
}

qorStringManager::~qorStringManager() {
  for (BlockArray* array : m_arrays) BlockArray::Destroy(array);
  if (m_generalAllocator) qorMemoryAllocator::DeleteInstance(m_generalAllocator);
  // Low mappings are never unmapped; a heap block goes back where it came from.
  if (!m_generalAreaMapped) qorInternal_LowLevelFree(m_generalArea);
}

void* qorStringManager::Allocate(unsigned size) {
  if (!m_ready) return qorInternal_LowLevelMalloc(size);
  void* block = nullptr;
  // A small request overflows into the next larger array when its own is exhausted.
  for (int i = 0; i < 3 && block == nullptr; ++i) {
    if (size <= kStringBlockSizes[i]) block = m_arrays[i]->Take();
  }
  if (block == nullptr) block = m_generalAllocator->Allocate(size);
  if (block == nullptr) block = qorInternal_LowLevelMalloc(size);
  return block;
}

void qorStringManager::Deallocate(void* pointer) {
  if (pointer == nullptr) return;
  if (!m_ready) {
    qorInternal_LowLevelFree(pointer);
    return;
  }
  // By address, so a block goes back to the array it came from whatever size was asked for.
  for (BlockArray* array : m_arrays) {
    if (array->Contains(pointer)) {
      array->Give(pointer);
      return;
    }
  }
  auto* p = static_cast<unsigned char*>(pointer);
  if (p >= m_generalArea && p < m_generalArea + kStringGeneralAreaSize) {
    m_generalAllocator->Deallocate(pointer);
    return;
  }
  qorInternal_LowLevelFree(pointer);
}

qorStringManagerTesting::Source qorStringManagerTesting::GetSource(const qorStringManager& manager,
                                                                   const void* pointer) {
  static constexpr Source kArraySources[3] = {Source_Array16, Source_Array32, Source_Array64};
  for (int i = 0; i < 3; ++i) {
    if (manager.m_arrays[i] && manager.m_arrays[i]->Contains(pointer)) return kArraySources[i];
  }
  auto* p = static_cast<const unsigned char*>(pointer);
  if (manager.m_generalArea && p >= manager.m_generalArea && p < manager.m_generalArea + kStringGeneralAreaSize) {
    return Source_GeneralArea;
  }
  return Source_Heap;
}

unsigned qorStringManagerTesting::GetHighWaterCount(const qorStringManager& manager, unsigned blockSize) {
  for (qorStringManager::BlockArray* array : manager.m_arrays) {
    if (array->GetBlockSize() == blockSize) return array->GetHighWater();
  }
  return 0;
}

void* qorStringManager_Allocate(unsigned size) {
  return qorStringManager::GetInstance()->Allocate(size);
}

void qorStringManager_Deallocate(void* pointer) {
  qorStringManager::GetInstance()->Deallocate(pointer);
}
