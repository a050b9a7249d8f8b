// Blocks of IOP memory for the EE's use, taken from the IOP's heap through SIF calls: aligned blocks that
// give their memory back when they go, unaligned ones that are kept for good.
#pragma once
#include <cstdint>

class osIOPMemoryServices_PS2 {
 public:
  // 0 takes memory from the low end of the IOP heap; 1, and every other value, from the high end.
  using MemoryLocationStrategy = int;
  static constexpr MemoryLocationStrategy MemoryLocationStrategy_Low = 0;
  static constexpr MemoryLocationStrategy MemoryLocationStrategy_High = 1;

  // One block of IOP memory, aligned as asked; the IOP address the heap returned is kept (0 when empty).
  class MemoryAlignedBlock {
   public:
    MemoryAlignedBlock() = default;
    ~MemoryAlignedBlock();
    MemoryAlignedBlock(const MemoryAlignedBlock&) = delete;
    MemoryAlignedBlock& operator=(const MemoryAlignedBlock&) = delete;

    // The block's IOP address, rounded up to `alignment`. The IOP heap has no room: fatal.
    std::uint32_t Allocate(int size, MemoryLocationStrategy strategy, int alignment);
    // An empty block, or a free the IOP refuses: fatal.
    void Deallocate();
    bool IsEmpty() const { return m_address == 0; }

   private:
    std::uint32_t m_address = 0;
  };

  // IOP memory with no padding, never given back. The IOP heap has no room: fatal.
  static std::uint32_t AllocateUnaligned(int size, MemoryLocationStrategy strategy);

  // The sound library's tracer of the sound driver's IOP memory; stored, and nothing calls it. Null
  // unregisters.
  using AudioSubsystemMemoryTraceCallback = void (*)();
  static void RegisterAudioSubsystemMemoryTraceCallback(AudioSubsystemMemoryTraceCallback callback);
  static AudioSubsystemMemoryTraceCallback GetAudioSubsystemMemoryTraceCallback();
};
