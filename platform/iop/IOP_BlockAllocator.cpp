/*
 * Hands out address ranges without touching the memory behind them. The map holds only the used
 * blocks in address order; free space is whatever lies between them, so freed neighbours merge
 * without extra work.
 */
#include "platform/iop/IOP_BlockAllocator.h"

namespace platform::iop::sound {

void BlockAllocator::SetRange(std::uint32_t base, std::uint32_t size) {
  m_base = base;
  m_size = size;
  m_blocks.clear();
}

// With a 32-byte block at the base, a request for 20 bytes becomes 32 and lands at base + 32.
// Sizes are multiples of 16, so addresses are aligned only if the base is.
std::uint32_t BlockAllocator::Allocate(std::uint32_t bytes) {
  if (bytes == 0 || bytes > m_size) return kNone;
  const std::uint32_t size = (bytes + 15) & ~15u;
  // 64 bits, since a range may end at 2^32.
  const std::uint64_t end = std::uint64_t{m_base} + m_size;
  std::uint64_t at = m_base;
  for (const auto& [address, length] : m_blocks) {
    if (address - at >= size) break;
    at = std::uint64_t{address} + length;
  }
  if (at + size > end) return kNone;
  m_blocks[static_cast<std::uint32_t>(at)] = size;
  return static_cast<std::uint32_t>(at);
}

void BlockAllocator::Free(std::uint32_t address) {
  m_blocks.erase(address);
}

std::uint32_t BlockAllocator::UsedBytes() const {
  std::uint32_t used = 0;
  for (const auto& block : m_blocks) used += block.second;
  return used;
}

std::uint32_t BlockAllocator::LargestFree() const {
  std::uint32_t largest = 0;
  std::uint64_t at = m_base;
  for (const auto& [address, length] : m_blocks) {
    if (address - at > largest) largest = static_cast<std::uint32_t>(address - at);
    at = std::uint64_t{address} + length;
  }
  const std::uint64_t end = std::uint64_t{m_base} + m_size;
  if (end - at > largest) largest = static_cast<std::uint32_t>(end - at);
  return largest;
}

}  // namespace platform::iop::sound
