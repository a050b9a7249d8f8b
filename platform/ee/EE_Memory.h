// The host's stand-in for the console's 32-bit address space: engine memory is mapped below 4 GiB so that
// every pointer the engine stores in a 32-bit field (free-block links, DMA tags, file records) fits, and
// the 16 KiB scratchpad is a fixed region of the program.
#pragma once
#include <cstddef>
#include <cstdint>

namespace platform::ee {

constexpr std::size_t kScratchpadSize = 16384;

// The scratchpad: 16,384 bytes, 16-byte aligned, below 4 GiB.
std::uint8_t* Scratchpad();

// Maps `size` bytes of zeroed, read-write memory below 4 GiB (fixed low addresses from 0x20000000 up).
// Never returns null: a host that cannot map it ends the program with a platform failure.
void* AllocateLow(std::size_t size);

// True when [address, address + bytes) lies inside memory the hardware models may read and write: one
// block mapped by AllocateLow, or the program's own image (its code, data and the scratchpad).
bool IsBusRange(std::uint32_t address, std::uint64_t bytes);

// Bus address of a pointer; a pointer that does not fit in 32 bits is a platform failure.
std::uint32_t BusAddress(const void* pointer);

// True when the C library could give a block of `size` bytes now. It takes blocks of more than 32 MiB straight
// from the system's mappings, so for those the system is asked without taking one (under the address
// sanitizer, taking and freeing a block writes its shadow twice over); smaller ones are taken and freed.
bool HostBlockAvailable(std::size_t size);

// Marks a C-library block the program lets go of without freeing (it lives as long as the process), so a
// leak checker does not report it.
void KeepForever(const void* block);

// The address debug text shows for an object: its bus address where it has one, else the pointer's low 32
// bits (an object a sanitizer's allocator placed above 4 GiB). Never a failure: text is only for reading.
std::uint32_t DebugAddress(const void* pointer);

// Pointer for a bus address (0 gives null).
void* FromBus(std::uint32_t address);

template <typename T>
T* FromBusAs(std::uint32_t address) {
  return static_cast<T*>(FromBus(address));
}

}  // namespace platform::ee
