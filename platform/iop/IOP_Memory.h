// The IOP's 2 MiB of memory and the heap its kernel hands out from it: blocks of whole 256-byte units,
// taken from the low or the high end, asked for from the EE by SIF calls.
#pragma once
#include <cstdint>

// Placement modes of sceSifAllocSysMemory.
constexpr int kSifAllocLow = 0;
constexpr int kSifAllocHigh = 1;
constexpr int kSifAllocAt = 2;

// Prepares the heap; 0 on success.
int sceSifInitIopHeap();
// Returns the IOP address of a new block of at least `size` bytes, 256-byte aligned, or 0 when the heap has
// no room (or size < 1). kSifAllocAt places the block at `address`, which must be free.
std::uint32_t sceSifAllocSysMemory(int mode, int size, std::uint32_t address);
// Frees the block that starts at `address`: 0 on success, -1 when no block starts there.
int sceSifFreeSysMemory(std::uint32_t address);

namespace platform::iop {

constexpr std::uint32_t kIopMemorySize = 0x200000;
// Below this the IOP kernel and its resident system modules live; the heap never hands it out.
constexpr std::uint32_t kIopHeapStart = 0x40000;
constexpr std::uint32_t kIopHeapUnit = 256;
constexpr int kIopHeapMaxBlocks = 512;

// The bytes at IOP address [address, address + size); an address range outside IOP memory is a platform
// failure.
std::uint8_t* IopMemory(std::uint32_t address, std::uint32_t size);

std::uint32_t HeapFreeBytes();
std::uint32_t HeapLargestFree();
int HeapBlockCount();
// The size of the block that starts at `address`, 0 when none does.
std::uint32_t HeapBlockSize(std::uint32_t address);

// Frees every block (the IOP reboot).
void ResetHeap();

}  // namespace platform::iop
