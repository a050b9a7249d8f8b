// First-fit allocation of 16-byte-aligned blocks inside a fixed range of addresses: the sound driver's
// sound memory and its share of the IOP heap.
#pragma once
#include <cstdint>
#include <map>

namespace platform::iop::sound {

class BlockAllocator {
 public:
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;

  BlockAllocator(std::uint32_t base = 0, std::uint32_t size = 0) : m_base(base), m_size(size) {}
  void SetRange(std::uint32_t base, std::uint32_t size);

  // The address of a new block of `bytes` (rounded up to 16), or kNone when no gap is large enough.
  std::uint32_t Allocate(std::uint32_t bytes);
  // Frees the block at `address`; nothing when no block starts there.
  void Free(std::uint32_t address);
  void Reset() { m_blocks.clear(); }

  std::uint32_t Size() const { return m_size; }
  std::uint32_t UsedBytes() const;
  std::uint32_t FreeBytes() const { return m_size - UsedBytes(); }
  std::uint32_t LargestFree() const;

 private:
  std::uint32_t m_base;
  std::uint32_t m_size;
  std::map<std::uint32_t, std::uint32_t> m_blocks;  // address -> size
};

}  // namespace platform::iop::sound
