/*
 * Over-allocates from the heap, rounds the start up to the requested alignment and keeps both
 * pointers, because the block must be freed by its raw start.
 */
#include "foundation/support/QOR_MemoryAlignedBlock.h"

#include "foundation/support/QOR_MemoryAllocationContext.h"
#include "foundation/support/QOR_MemoryManager.h"

namespace qorMemoryAlignedBlockImpl {

// Pool blocks start 16-byte aligned already, so only larger alignments need room to move the start.
constexpr int kPoolAlignment = 16;

}  // namespace qorMemoryAlignedBlockImpl

qorMemoryAlignedBlock::qorMemoryAlignedBlock() : m_raw(nullptr), m_aligned(nullptr), m_allocateHigh(0) {}

qorMemoryAlignedBlock::~qorMemoryAlignedBlock() {
  if (m_raw != nullptr) Deallocate();
}

void* qorMemoryAlignedBlock::Allocate(int size, int alignment) {
  using qorMemoryAlignedBlockImpl::kPoolAlignment;
  // The raw start is a multiple of 16, so rounding up to 64 moves it by at most 48: 100 bytes at
  // alignment 64 request 148.
  const int padded = alignment <= kPoolAlignment ? size : size + alignment - kPoolAlignment;
  // The chosen pool set stays current until this function returns, when the destructor restores
  // the caller's.
  qorMemoryAllocationContext context(m_allocateHigh ? qorMemoryPool_NormalHigh
                                                    : qorMemoryManager::GetAllocationPools());
  m_raw = qorMallocRelease(padded != 0 ? static_cast<unsigned>(padded) : 1u);
  if (m_raw == nullptr) qorInternal_HandleOutOfMemoryError(padded);
  const auto mask = static_cast<std::uintptr_t>(alignment) - 1;
  m_aligned = reinterpret_cast<void*>((reinterpret_cast<std::uintptr_t>(m_raw) + mask) & ~mask);
  return m_aligned;
}

void qorMemoryAlignedBlock::Deallocate() {
  qorFreeRelease(m_raw);
  m_raw = nullptr;
  m_aligned = nullptr;
}
