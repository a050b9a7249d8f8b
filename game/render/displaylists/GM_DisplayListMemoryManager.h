// The fixed pool of blocks the chunked display lists keep their entries in. Made once per game or front-end
// run; a list that needs a block while none is free stops the program.
#pragma once

class gmDisplayListMemoryManager {
 public:
  static constexpr unsigned int kBlockSize = 4108;
  // Bytes of a block available to entries (the rest holds the link word and its padding).
  static constexpr unsigned int kBlockPayload = 4076;

  // budget / kBlockPayload blocks on the free list. A manager already running is shut down first.
  static void Startup(unsigned int budget);
  // Frees the blocks on the free list; blocks still held by lists are the lists' to give back first.
  static void Shutdown();
  static gmDisplayListMemoryManager* GetInstance() { return s_instance; }

  // The head of the free list; fatal when the list is empty or there is no manager.
  static void* TakeBlock();
  // Puts the block at the head of the free list.
  static void ReturnBlock(void* block);

  int GetBlockCount() const { return m_blockCount; }
  int GetFreeBlockCount() const;
  void* GetFreeHead() const { return m_freeHead; }

  static void*& Link(void* block) { return *static_cast<void**>(block); }

 private:
  gmDisplayListMemoryManager() = default;
  ~gmDisplayListMemoryManager() = default;

  static gmDisplayListMemoryManager* s_instance;
  void* m_freeHead = nullptr;
  int m_blockCount = 0;
};
