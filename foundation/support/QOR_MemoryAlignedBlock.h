// The holder of one heap block whose start is aligned beyond the pools' 16 bytes (DMA buffers, sound
// buffers): it keeps the block the allocate hook gave and the aligned start inside it, and frees the block
// when it is dropped.
#pragma once
#include <cstdint>

class qorMemoryAlignedBlock {
 public:
  qorMemoryAlignedBlock();
  ~qorMemoryAlignedBlock();
  qorMemoryAlignedBlock(const qorMemoryAlignedBlock&) = delete;
  qorMemoryAlignedBlock& operator=(const qorMemoryAlignedBlock&) = delete;

  // `alignment` is a power of two. Running out of memory stops the program.
  void* Allocate(int size, int alignment);
  void Deallocate();
  void* GetAlignedMemory() const { return m_aligned; }
  void Validate() {}

  // When set, the block comes from the top of the normal pool (pool set 32).
  void SetAllocateHigh(bool high) { m_allocateHigh = high ? 1 : 0; }

 private:
  void* m_raw;
  void* m_aligned;
  std::uint8_t m_allocateHigh;
};
