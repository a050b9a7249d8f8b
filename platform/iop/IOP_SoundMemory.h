// The sound processor's 2 MiB of sound memory, where loaded tones live. The bytes come from the C library,
// not the program's heap: they belong to the sound processor.
#pragma once
#include "platform/iop/IOP_BlockAllocator.h"

#include <cstdint>
#include <memory>

namespace platform::iop::sound {

class SoundMemory {
 public:
  static constexpr std::uint32_t kSize = 2u << 20;
  static constexpr std::uint32_t kNone = BlockAllocator::kNone;
  // The first bytes belong to the hardware (the effect work area and the silent block voices park on).
  static constexpr std::uint32_t kReserved = 0x5000;

  SoundMemory();

  std::uint32_t Allocate(std::uint32_t bytes) { return m_blocks.Allocate(bytes); }
  void Free(std::uint32_t offset) { m_blocks.Free(offset); }
  void Reset() { m_blocks.Reset(); }

  const std::uint8_t* At(std::uint32_t offset) const { return m_bytes.get() + offset; }
  std::uint8_t* At(std::uint32_t offset) { return m_bytes.get() + offset; }

  std::uint32_t UsedBytes() const { return m_blocks.UsedBytes(); }
  std::uint32_t FreeBytes() const { return m_blocks.FreeBytes(); }
  std::uint32_t LargestFree() const { return m_blocks.LargestFree(); }

 private:
  struct FreeBytesDeleter {
    void operator()(std::uint8_t* bytes) const;
  };
  std::unique_ptr<std::uint8_t, FreeBytesDeleter> m_bytes;
  BlockAllocator m_blocks;
};

}  // namespace platform::iop::sound
