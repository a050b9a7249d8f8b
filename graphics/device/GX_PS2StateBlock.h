// A state block: a precompiled GIF packet of the per-context GS registers plus a material colour, replayed
// by one DMA reference. This header holds its layout and the fixed pool blocks come from.
#pragma once
#include "graphics/device/GX_Color.h"

#include <cstdint>

// The A+D entries of the packet, in order.
enum gxPS2StateBlockEntry : int {
  gxPS2StateBlock_ALPHA_1 = 0,
  gxPS2StateBlock_TEST_1 = 1,
  gxPS2StateBlock_TEX0_1 = 2,
  gxPS2StateBlock_CLAMP_1 = 3,
  gxPS2StateBlock_ALPHA_2 = 4,
  gxPS2StateBlock_TEST_2 = 5,
  gxPS2StateBlock_TEX0_2 = 6,
  gxPS2StateBlock_CLAMP_2 = 7,
  gxPS2StateBlock_MIPTBP1_1 = 8,
  gxPS2StateBlock_EntryCount = 9,
};

inline constexpr int gxPS2StateBlock_packetQuadwords = 1 + gxPS2StateBlock_EntryCount;
// GIF tag: NLOOP 9, EOP 1, PACKED, NREG 1, REGS A+D.
inline constexpr std::uint64_t gxPS2StateBlock_gifTag = 0x1000000000008009ull;
inline constexpr std::uint64_t gxPS2StateBlock_gifRegisters = 0xE;
// The display-list quadword that replays a block: REF of the packet, FLUSHA, DIRECT of the packet.
inline constexpr std::uint32_t gxPS2StateBlock_dmaTag = 0x3000000A;
inline constexpr std::uint32_t gxPS2StateBlock_vifFlushA = 0x13000000;
inline constexpr std::uint32_t gxPS2StateBlock_vifDirect = 0x5000000A;

struct alignas(16) gxPS2StateBlock {
  struct Entry {
    std::uint64_t data;
    std::uint64_t address;
  };
  std::uint64_t gifTag;
  std::uint64_t gifRegisters;
  Entry entries[gxPS2StateBlock_EntryCount];
  bool colourSet;
  gxColor colour;
};

static_assert(sizeof(gxPS2StateBlock) % 16 == 0);

// The device hands blocks out as untyped pointers.
inline gxPS2StateBlock* gxPS2Internal_AsStateBlock(void* block) {
  return static_cast<gxPS2StateBlock*>(block);
}

// Slots of the fixed pool (20000 unless changed before the first block is taken).
extern int g_stateBlockMax;
// Blocks come from the fixed pool while set, else from the heap.
extern bool g_useFixedAllocator;

// The fixed pool: g_stateBlockMax block-sized slots made on first use, a free list threaded through the
// first word of freed blocks (as a slot number), and the count of slots handed out so far.
class gxPS2Internal_StateBlockAllocator {
 public:
  // A slot from the free list, else the next fresh one; an exhausted pool is fatal.
  gxPS2StateBlock* Allocate();
  void Free(gxPS2StateBlock* block);
  int GetHandedOutCount() const { return m_handedOut; }
  int GetCapacity() const { return m_capacity; }
  // Forgets every slot (tests; the next Allocate starts a pool of g_stateBlockMax slots).
  void Reset();

 private:
  void* m_memory = nullptr;
  int m_mappedCapacity = 0;
  gxPS2StateBlock* m_slots = nullptr;
  int m_capacity = 0;
  int m_handedOut = 0;
  std::uint32_t m_freeHead = 0;  // slot number + 1; 0: empty
};

extern gxPS2Internal_StateBlockAllocator g_stateBlockAllocator;

// A block from the pool or the heap (failure is fatal), and its release the same way.
gxPS2StateBlock* gxPS2Internal_AllocateStateBlock();
void gxPS2Internal_FreeStateBlock(gxPS2StateBlock* block);
