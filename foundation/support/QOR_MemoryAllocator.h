// The heap of one memory region: blocks carry a 4-byte size word in front of them and the free blocks form
// an address-ordered red-black tree that knows the largest free block on each side of every node. The
// record lives at the start of the region it manages; the allocator allocates nothing itself.
#pragma once
#include <cstdint>

class qorFreeNode;

class qorMemoryAllocator {
 public:
  // Lays an allocator over `size` bytes at `memory` (which must lie below 4 GiB) and returns it; the
  // record sits at the first 16-byte boundary. The first allocator ever made becomes s_pool.
  static qorMemoryAllocator* CreateInstance(void* memory, unsigned size);
  // Forgets s_pool when it is this allocator; the region is left as it is.
  static void DeleteInstance(qorMemoryAllocator* allocator);

  // First fit at the lowest address (the highest while the allocate-high flag is set); null when no free
  // block can hold `size` bytes.
  void* Allocate(unsigned size);
  // First fit at the highest address, carved from the top of the block; null when nothing fits.
  void* AllocateHigh(unsigned size);
  // Returns a block of this allocator (null does nothing); it merges with the free blocks it touches.
  void Deallocate(void* pointer);
  bool ContainsBlock(const void* pointer) const;
  // Largest free block, size word included; 0 when nothing is free.
  unsigned GetPoolLargestFree() const;

  // Free bytes and largest free block of s_pool (0 when there is none).
  static unsigned GetTotalFree();
  static unsigned GetLargestFree();

  // Block size for a request of `size` bytes: size + 4 rounded up to 16, at least 32. Requests too large
  // for any region give 0xFFFFFFF0, which no free block reaches.
  static unsigned BlockSizeFor(unsigned size);

  void SetAllocateHigh(bool high) { m_allocateHigh = high ? 1 : 0; }
  bool GetAllocateHigh() const { return m_allocateHigh != 0; }
  unsigned GetFreeBytes() const { return m_freeBytes; }
  unsigned GetExtent() const { return m_extent; }
  qorFreeNode* GetRoot() const;

  // The first allocator created; in the running program, the normal pool.
  static qorMemoryAllocator* s_pool;

 private:
  void SetRoot(qorFreeNode* root);

  // The record is part of the region format: 32-bit fields only.
  std::uint8_t m_allocateHigh;
  std::uint32_t m_root;  // bus address of the root qorFreeNode, 0 when nothing is free
  std::uint32_t m_freeBytes;
  std::uint32_t m_extent;
};
