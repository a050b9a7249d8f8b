// The base of the chunked display lists: entries of a fixed size packed into blocks of the display-list
// memory manager, the blocks linked through their first word.
#pragma once
#include "foundation/maths/ML_Matrix3x4.h"
#include "graphics/scene/GX_DisplayList.h"

#include <cstdint>

class gxSceneNode;

// One entry of the plain and constant-state lists. The matrix keeps its 16-byte alignment (it is copied with
// 16-byte loads and stores) and the entry fits the lists' 80-byte stride beside 64-bit pointers.
struct gmDisplayListEntry {
  alignas(16) mlMatrix3x4 modelToCamera;
  gxSceneNode* node;
  std::uint32_t clipFlags;
};

class gmDisplayListBase : public gxDisplayList {
 public:
  // Entries start this far into a block.
  static constexpr unsigned int kChunkHeader = 16;
  static constexpr unsigned int kEntrySize = 80;

  explicit gmDisplayListBase(unsigned int itemSize);
  // Gives the blocks back.
  ~gmDisplayListBase() override;

  // Every block, first to last, back to the front of the free list (the last one ends at its head).
  void Clear() override;
  void Add(gxSceneNode&, const mlMatrix3x4&, unsigned int) override {}
  void Render() override {}
  void Reserve(int) override {}
  void Release() override { Clear(); }
  int GetNodeCount() const override { return static_cast<int>(m_nodeCount); }

  unsigned int GetItemSize() const { return m_itemSize; }
  unsigned int GetItemsPerChunk() const { return m_itemsPerChunk; }
  void* GetFirstChunk() const { return m_firstChunk; }
  void* GetLastChunk() const { return m_lastChunk; }

  // Walks the entries in insertion order.
  class Iterator {
   public:
    explicit Iterator(const gmDisplayListBase& list);
    // The next entry, or null after the last.
    void* Next();

   private:
    void SetLastItemInCurrentChunk();

    const gmDisplayListBase* m_list;
    unsigned char* m_chunk;
    unsigned char* m_next = nullptr;
    unsigned char* m_last = nullptr;
  };

 protected:
  // Room for one more entry, opening a new chunk when the last one is full (fatal when no block is free).
  void* AddItem();

 private:
  std::uint32_t m_itemSize;
  std::uint32_t m_itemsPerChunk;
  std::uint32_t m_countInLastChunk = 0;
  std::uint32_t m_nodeCount = 0;
  void* m_firstChunk = nullptr;
  void* m_lastChunk = nullptr;
};

static_assert(alignof(gmDisplayListEntry) == 16);
static_assert(sizeof(gmDisplayListEntry) <= gmDisplayListBase::kEntrySize);
static_assert(gmDisplayListBase::kEntrySize % 16 == 0 && gmDisplayListBase::kChunkHeader % 16 == 0);
