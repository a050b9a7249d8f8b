// The heap of one memory region: blocks carry a 4-byte size word in front of them and the free blocks form
// an address-ordered red-black tree that knows the largest free block on each side of every node. The
// record lives at the start of the region it manages; the allocator allocates nothing itself.
#pragma once
#include <cstdint>

class qorFreeNode;

class qorMemoryAllocator {
public:
  static qorMemoryAllocator* CreateInstance(void* memory, unsigned size);
  static void DeleteInstance(qorMemoryAllocator* allocator);

  void* Allocate(unsigned size);
  void* AllocateHigh(unsigned size);
  void Deallocate(void* pointer);
  bool ContainsBlock(const void* pointer) const;
  unsigned GetPoolLargestFree() const;

  static unsigned GetTotalFree();
  static unsigned GetLargestFree();

  // Block size for a request of `size` bytes: size + 4 rounded up to 16, at least 32.
  static unsigned BlockSizeFor(unsigned size);

  void SetAllocateHigh(bool high) { m_allocateHigh = high ? 1 : 0; }
  bool GetAllocateHigh() const { return m_allocateHigh != 0; }
  unsigned GetFreeBytes() const { return m_freeBytes; }
  unsigned GetExtent() const { return m_extent; }
  qorFreeNode* GetRoot() const;

  static qorMemoryAllocator* s_pool;

private:
  // The record's layout is part of the region format: 32-bit fields only.
  std::uint8_t m_allocateHigh;
  std::uint32_t m_root;  // bus address of the root qorFreeNode, 0 when nothing is free
  std::uint32_t m_freeBytes;
  std::uint32_t m_extent;
};
