/*
 * Allocates all display-list blocks at Startup and from then on only moves them between a free
 * list and the lists that hold them. The free list is threaded through the first word of each
 * block, the same word a list uses to chain its chunks, so a block can be in only one chain at a
 * time.
 */
#include "game/render/displaylists/GM_DisplayListMemoryManager.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryManager.h"

gmDisplayListMemoryManager* gmDisplayListMemoryManager::s_instance = nullptr;

void gmDisplayListMemoryManager::Startup(unsigned int budget) {
  if (s_instance) Shutdown();
  s_instance = new gmDisplayListMemoryManager;
  // Rounds down and counts payload only: a budget of 10000 gives 2 blocks, which take 2 * 4108 =
  // 8216 bytes.
  s_instance->m_blockCount = static_cast<int>(budget / kBlockPayload);
  for (int i = 0; i < s_instance->m_blockCount; ++i) {
    void* block = qorMallocRelease(kBlockSize);
    Link(block) = s_instance->m_freeHead;
    s_instance->m_freeHead = block;
  }
}

void gmDisplayListMemoryManager::Shutdown() {
  if (!s_instance) return;
  for (void* block = s_instance->m_freeHead; block;) {
    // Read before the block is freed, since the link lives inside it.
    void* next = Link(block);
    qorFreeRelease(block);
    block = next;
  }
  delete s_instance;
  s_instance = nullptr;
}

void* gmDisplayListMemoryManager::TakeBlock() {
  if (!s_instance || !s_instance->m_freeHead) {
    qorPlatformOutputDebugString("gmDisplayListMemoryManager: out of display-list blocks\n");
    qorFatalErrorMinimal();
  }
  void* block = s_instance->m_freeHead;
  s_instance->m_freeHead = Link(block);
  // Clears the free-list link so that the block ends the chain it is appended to; the iterator and
  // Clear stop at this null.
  Link(block) = nullptr;
  return block;
}

void gmDisplayListMemoryManager::ReturnBlock(void* block) {
  if (!s_instance) {
    // The pool is gone: the block goes back to the heap rather than being lost.
    qorFreeRelease(block);
    return;
  }
  Link(block) = s_instance->m_freeHead;
  s_instance->m_freeHead = block;
}

int gmDisplayListMemoryManager::GetFreeBlockCount() const {
  int count = 0;
  // Walks the whole free list, so the cost grows with the number of free blocks.
  for (void* block = m_freeHead; block; block = Link(block)) ++count;
  return count;
}
