/*
 * Takes and returns IOP heap memory through SIF system calls, treating each failure as fatal so
 * that callers never see a zero address. An aligned block remembers the address the heap returned,
 * not the rounded one handed out, because the free call needs the former.
 */
#include "foundation/iop/OS_IOPMemoryServices_PS2.h"

#include "foundation/support/QOR_FatalError.h"
#include "platform/iop/IOP_Memory.h"

namespace {

// The IOP heap hands out blocks aligned to this; larger alignments are padded for.
constexpr int kIOPHeapAlignment = 256;

osIOPMemoryServices_PS2::AudioSubsystemMemoryTraceCallback g_osAudioSubsystemMemoryTraceCallback = nullptr;

int osIOPMemory_PlacementMode(osIOPMemoryServices_PS2::MemoryLocationStrategy strategy) {
  return strategy == osIOPMemoryServices_PS2::MemoryLocationStrategy_Low ? kSifAllocLow : kSifAllocHigh;
}

}  // namespace

osIOPMemoryServices_PS2::MemoryAlignedBlock::~MemoryAlignedBlock() {
  // Deallocate is fatal on an empty block, hence the test.
  if (m_address != 0) Deallocate();
}

std::uint32_t osIOPMemoryServices_PS2::MemoryAlignedBlock::Allocate(int size, MemoryLocationStrategy strategy,
                                                                    int alignment) {
  int request = size;
  // Heap addresses are already multiples of 256, so rounding up to 1024 skips at most 768 bytes,
  // which is exactly what is added.
  if (alignment > kIOPHeapAlignment) request += alignment - kIOPHeapAlignment;
  m_address = sceSifAllocSysMemory(osIOPMemory_PlacementMode(strategy), request, 0);
  if (m_address == 0) qorFatalErrorMinimal();
  if (alignment <= 1) return m_address;
  // The mask works only for powers of two. With alignment 1024, 0x10100 becomes 0x10400.
  std::uint32_t mask = static_cast<std::uint32_t>(alignment) - 1;
  return (m_address + mask) & ~mask;
}

void osIOPMemoryServices_PS2::MemoryAlignedBlock::Deallocate() {
  if (m_address == 0) qorFatalErrorMinimal();
  if (sceSifFreeSysMemory(m_address) != 0) qorFatalErrorMinimal();
  m_address = 0;
}

std::uint32_t osIOPMemoryServices_PS2::AllocateUnaligned(int size, MemoryLocationStrategy strategy) {
  std::uint32_t address = sceSifAllocSysMemory(osIOPMemory_PlacementMode(strategy), size, 0);
  if (address == 0) qorFatalErrorMinimal();
  return address;
}

void osIOPMemoryServices_PS2::RegisterAudioSubsystemMemoryTraceCallback(AudioSubsystemMemoryTraceCallback callback) {
  g_osAudioSubsystemMemoryTraceCallback = callback;
}

osIOPMemoryServices_PS2::AudioSubsystemMemoryTraceCallback
osIOPMemoryServices_PS2::GetAudioSubsystemMemoryTraceCallback() {
  return g_osAudioSubsystemMemoryTraceCallback;
}
