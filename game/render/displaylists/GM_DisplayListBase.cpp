/*
 * Packs fixed-size entries into pool blocks chained through their first word. AddItem appends to
 * the last chunk and takes a new block when that is full; the iterator follows the chain and works
 * out where each chunk's entries end.
 */
#include "game/render/displaylists/GM_DisplayListBase.h"

#include "game/render/displaylists/GM_DisplayListMemoryManager.h"

using Memory = gmDisplayListMemoryManager;

// The division rounds down: 4076 / 80 gives 50 entries, which with the 16-byte header take 4016
// bytes of a block.
gmDisplayListBase::gmDisplayListBase(unsigned int itemSize)
    : m_itemSize(itemSize), m_itemsPerChunk(Memory::kBlockPayload / itemSize) {}

gmDisplayListBase::~gmDisplayListBase() {
  Clear();
}

void gmDisplayListBase::Clear() {
  for (void* chunk = m_firstChunk; chunk;) {
    // The next chunk has to be read first, because ReturnBlock reuses the same word for the free
    // list.
    void* next = Memory::Link(chunk);
    Memory::ReturnBlock(chunk);
    chunk = next;
  }
  m_firstChunk = nullptr;
  m_lastChunk = nullptr;
  m_nodeCount = 0;
  m_countInLastChunk = 0;
}

void* gmDisplayListBase::AddItem() {
  if (!m_lastChunk || m_countInLastChunk >= m_itemsPerChunk) {
    void* chunk = Memory::TakeBlock();
    if (m_lastChunk)
      Memory::Link(m_lastChunk) = chunk;
    else
      m_firstChunk = chunk;
    m_lastChunk = chunk;
    m_countInLastChunk = 0;
  }
  // With 80-byte entries the third one (count 2) starts at 16 + 2 * 80 = 176.
  void* item = static_cast<unsigned char*>(m_lastChunk) + kChunkHeader + m_countInLastChunk * m_itemSize;
  ++m_countInLastChunk;
  ++m_nodeCount;
  return item;
}

gmDisplayListBase::Iterator::Iterator(const gmDisplayListBase& list)
    : m_list(&list), m_chunk(static_cast<unsigned char*>(list.m_firstChunk)) {
  if (m_chunk) {
    m_next = m_chunk + kChunkHeader;
    SetLastItemInCurrentChunk();
  }
}

void gmDisplayListBase::Iterator::SetLastItemInCurrentChunk() {
  // Only the last chunk can be partly filled, since AddItem opens another only when it is full.
  const unsigned int n = m_chunk == m_list->m_lastChunk ? m_list->m_countInLastChunk : m_list->m_itemsPerChunk;
  // An empty last chunk leaves m_last before m_next.
  m_last = m_chunk + kChunkHeader + (static_cast<long>(n) - 1) * static_cast<long>(m_list->m_itemSize);
}

void* gmDisplayListBase::Iterator::Next() {
  while (m_chunk) {
    if (m_next <= m_last) {
      void* item = m_next;
      m_next += m_list->m_itemSize;
      return item;
    }
    m_chunk = static_cast<unsigned char*>(Memory::Link(m_chunk));
    if (!m_chunk) break;
    m_next = m_chunk + kChunkHeader;
    SetLastItemInCurrentChunk();
  }
  return nullptr;
}
