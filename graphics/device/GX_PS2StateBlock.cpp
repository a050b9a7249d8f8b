/*
 * Hands out and takes back state blocks, either from a fixed pool or from the heap, as
 * g_useFixedAllocator selects. The pool is set up by the first Allocate, which reuses freed slots
 * before it takes fresh ones. Free links a slot back in by writing into the block itself, so a
 * block's contents are gone once it is freed. The switch must have the same value when a block is
 * freed as when it was allocated. Running out of blocks ends in a fatal error, so callers get no
 * null to check for.
 */
#include "graphics/device/GX_PS2StateBlock.h"

#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryAllocationContext.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "platform/ee/EE_Memory.h"

#include <cstring>
#include <new>

int g_stateBlockMax = 20000;
bool g_useFixedAllocator = true;
gxPS2Internal_StateBlockAllocator g_stateBlockAllocator;

namespace {

constexpr std::uintptr_t kStateBlockPoolAlignment = 64;

}  // namespace

gxPS2StateBlock* gxPS2Internal_StateBlockAllocator::Allocate() {
  if (m_slots == nullptr) {
    m_capacity = g_stateBlockMax > 0 ? g_stateBlockMax : 0;
    // The GS reads blocks by DMA: the pool lies in bus-addressable memory, mapped once and kept (a later,
    // larger pool maps anew).
    if (m_capacity > m_mappedCapacity) {
      // The extra 64 bytes leave room to round the start up to the alignment: a start of 0x1010
      // becomes 0x1040.
      m_memory = platform::ee::AllocateLow(sizeof(gxPS2StateBlock) * static_cast<std::size_t>(m_capacity) +
                                           kStateBlockPoolAlignment);
      m_mappedCapacity = m_capacity;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(m_memory);
    m_slots =
        reinterpret_cast<gxPS2StateBlock*>((start + kStateBlockPoolAlignment - 1) & ~(kStateBlockPoolAlignment - 1));
    m_handedOut = 0;
    m_freeHead = 0;
  }
  if (m_freeHead != 0) {
    // The head is a slot number plus one, so that 0 can mean an empty list. The first word of the
    // freed slot holds the next head.
    gxPS2StateBlock* block = &m_slots[m_freeHead - 1];
    std::uint32_t next = 0;
    std::memcpy(&next, static_cast<const void*>(block), sizeof next);
    m_freeHead = next;
    return block;
  }
  if (m_handedOut < m_capacity) return &m_slots[m_handedOut++];
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gxPS2Internal_StateBlockAllocator::Allocate: all %d state blocks are in use\n", m_capacity));
  qorFatalErrorMinimal();
}

void gxPS2Internal_StateBlockAllocator::Free(gxPS2StateBlock* block) {
  const std::ptrdiff_t index = block - m_slots;
  if (m_slots == nullptr || index < 0 || index >= m_handedOut) {
    qorPlatformOutputDebugString("gxPS2Internal_StateBlockAllocator::Free: the block is not from the pool\n");
    qorFatalErrorMinimal();
  }
  // Freeing slot 4 stores the old head in the slot and sets the head to 5, so the next Allocate
  // returns slot 4.
  std::memcpy(static_cast<void*>(block), &m_freeHead, sizeof m_freeHead);
  m_freeHead = static_cast<std::uint32_t>(index) + 1;
}

void gxPS2Internal_StateBlockAllocator::Reset() {
  // The memory and its mapped capacity are kept, so a next pool that is no larger reuses them.
  // Blocks handed out earlier must not be used any more, because their slots will be given out
  // again.
  m_slots = nullptr;
  m_capacity = m_handedOut = 0;
  m_freeHead = 0;
}

gxPS2StateBlock* gxPS2Internal_AllocateStateBlock() {
  // DMA-transfer and normal pools: the GS reads the block straight from memory.
  qorMemoryAllocationContext context(qorMemoryPool_DmaTransfer | qorMemoryPool_Normal);
  if (g_useFixedAllocator) return g_stateBlockAllocator.Allocate();
  auto* block = new (std::nothrow) gxPS2StateBlock;
  if (block == nullptr) {
    qorPlatformOutputDebugString("gxPS2Internal_AllocateStateBlock: no memory for a state block\n");
    qorFatalErrorMinimal();
  }
  return block;
}

void gxPS2Internal_FreeStateBlock(gxPS2StateBlock* block) {
  if (block == nullptr) return;
  if (g_useFixedAllocator) {
    g_stateBlockAllocator.Free(block);
  } else {
    delete block;
  }
}
