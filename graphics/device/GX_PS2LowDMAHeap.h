// Display-list memory for a program that runs without the engine heap (tests, tools): blocks from mappings
// below 4 GiB that the DMA model may walk, in power-of-two classes that are reused once given back. Under
// the address sanitizer a block given back is poisoned, so a list that still reads it is caught.
#pragma once
#include <cstddef>
#include <vector>

class gxPS2LowDMAHeap {
 public:
  // The heap the device uses when the memory manager has no pools.
  static gxPS2LowDMAHeap& Instance();

  // 16-byte aligned, below 4 GiB; never null.
  void* Allocate(std::size_t bytes);
  // A block of this heap; a block given back twice, or one the heap never gave, is fatal.
  void Free(void* block);
  // Whether the block lies in this heap's memory.
  bool Owns(const void* block) const;
  // Blocks given out and not yet back.
  int GetLiveCount() const { return m_live; }

 private:
  struct Header;
  struct Range {
    const unsigned char* start;
    const unsigned char* end;
  };

  unsigned char* Carve(std::size_t bytes);

  std::vector<Header*> m_free;  // one list per class
  std::vector<Range> m_ranges;
  unsigned char* m_chunk = nullptr;
  std::size_t m_chunkLeft = 0;
  int m_live = 0;
};

// Display-list memory as the device and its clients take it: from the memory manager's pools while they run
// (their heap lies below 4 GiB), else from the low heap, never from the C library, whose blocks the DMA model
// cannot address. Either kind goes back through gxPS2Internal_FreeDMABlock, whoever took it.
void* gxPS2Internal_AllocateDMABlock(std::size_t bytes);
void gxPS2Internal_FreeDMABlock(void* block);
