/*
 * Holds the IOP's memory as one array and hands out heap blocks from its upper part. The
 * bookkeeping lies outside that memory, in a table sorted by address that lists only the allocated
 * blocks. Free space is not stored: it is worked out as the gaps between neighbours, so a freed
 * block joins the free space around it without a merge step. Allocation, freeing and the size
 * queries all rely on the table staying sorted and free of overlaps.
 */
#include "platform/iop/IOP_Memory.h"

#include "platform/ee/EE_Process.h"

namespace platform::iop {
namespace {

struct HeapBlock {
  std::uint32_t address;
  std::uint32_t size;
};

alignas(64) std::uint8_t g_iopMemory[kIopMemorySize];

// Allocated blocks in address order.
HeapBlock g_heapBlocks[kIopHeapMaxBlocks];
int g_heapBlockCount = 0;

// Works because the unit is a power of two: 1 and 256 give 256, 257 gives 512.
std::uint32_t RoundToHeapUnit(std::uint32_t size) {
  return (size + kIopHeapUnit - 1) & ~(kIopHeapUnit - 1);
}

// Start and end of the free gap in front of block `index` (index == count: the gap after the last block).
std::uint32_t HeapGapStart(int index) {
  return index == 0 ? kIopHeapStart : g_heapBlocks[index - 1].address + g_heapBlocks[index - 1].size;
}
std::uint32_t HeapGapEnd(int index) {
  return index == g_heapBlockCount ? kIopMemorySize : g_heapBlocks[index].address;
}

// The caller has chosen `index` so that the order holds. A full table gives 0, which cannot be
// mistaken for a block because the heap starts at 0x40000.
std::uint32_t InsertHeapBlock(int index, std::uint32_t address, std::uint32_t size) {
  if (g_heapBlockCount == kIopHeapMaxBlocks) return 0;
  for (int i = g_heapBlockCount; i > index; --i) g_heapBlocks[i] = g_heapBlocks[i - 1];
  g_heapBlocks[index] = HeapBlock{address, size};
  ++g_heapBlockCount;
  return address;
}

}  // namespace

std::uint8_t* IopMemory(std::uint32_t address, std::uint32_t size) {
  // Compares against the room left instead of adding, since address + size could wrap around. At
  // 0x1FFFF0 there is room for 16 bytes; an empty range at the very end passes.
  if (address > kIopMemorySize || size > kIopMemorySize - address)
    platform::ee::Fail("iop: range 0x%08x + %u bytes lies outside IOP memory", address, size);
  return g_iopMemory + address;
}

std::uint32_t HeapFreeBytes() {
  std::uint32_t free = 0;
  // With n blocks there are n + 1 gaps, hence the <=. An empty heap has one gap of 0x1C0000 bytes.
  for (int i = 0; i <= g_heapBlockCount; ++i) free += HeapGapEnd(i) - HeapGapStart(i);
  return free;
}

std::uint32_t HeapLargestFree() {
  std::uint32_t largest = 0;
  for (int i = 0; i <= g_heapBlockCount; ++i)
    if (HeapGapEnd(i) - HeapGapStart(i) > largest) largest = HeapGapEnd(i) - HeapGapStart(i);
  return largest;
}

int HeapBlockCount() {
  return g_heapBlockCount;
}

std::uint32_t HeapBlockSize(std::uint32_t address) {
  for (int i = 0; i < g_heapBlockCount; ++i)
    if (g_heapBlocks[i].address == address) return g_heapBlocks[i].size;
  return 0;
}

void ResetHeap() {
  g_heapBlockCount = 0;
}

namespace {

// On an empty heap a request for 300 bytes becomes 512: the low mode places it at 0x40000, the
// high mode at 0x1FFE00. The size is checked before rounding, so the rounding cannot wrap.
std::uint32_t AllocateHeapBlock(int mode, int size, std::uint32_t address) {
  if (size < 1 || static_cast<std::uint32_t>(size) > kIopMemorySize) return 0;
  std::uint32_t bytes = RoundToHeapUnit(static_cast<std::uint32_t>(size));
  if (mode == kSifAllocLow) {
    for (int i = 0; i <= g_heapBlockCount; ++i)
      if (HeapGapEnd(i) - HeapGapStart(i) >= bytes) return InsertHeapBlock(i, HeapGapStart(i), bytes);
    return 0;
  }
  if (mode == kSifAllocAt) {
    if (address % kIopHeapUnit != 0) return 0;
    // The address must lie below the gap's end before the room behind it is computed, or the
    // unsigned subtraction would wrap.
    for (int i = 0; i <= g_heapBlockCount; ++i)
      if (address >= HeapGapStart(i) && address < HeapGapEnd(i) && HeapGapEnd(i) - address >= bytes)
        return InsertHeapBlock(i, address, bytes);
    return 0;
  }
  // Every other mode takes the highest gap that fits, at its top.
  for (int i = g_heapBlockCount; i >= 0; --i)
    if (HeapGapEnd(i) - HeapGapStart(i) >= bytes) return InsertHeapBlock(i, HeapGapEnd(i) - bytes, bytes);
  return 0;
}

int FreeHeapBlock(std::uint32_t address) {
  for (int i = 0; i < g_heapBlockCount; ++i) {
    if (g_heapBlocks[i].address != address) continue;
    for (int j = i; j + 1 < g_heapBlockCount; ++j) g_heapBlocks[j] = g_heapBlocks[j + 1];
    --g_heapBlockCount;
    return 0;
  }
  return -1;
}

}  // namespace
}  // namespace platform::iop

// Leaves existing blocks alone; only ResetHeap empties the table.
int sceSifInitIopHeap() {
  return 0;
}

std::uint32_t sceSifAllocSysMemory(int mode, int size, std::uint32_t address) {
  return platform::iop::AllocateHeapBlock(mode, size, address);
}

int sceSifFreeSysMemory(std::uint32_t address) {
  return platform::iop::FreeHeapBlock(address);
}
