// Where string buffers come from: three arrays of fixed-size blocks (16, 32 and 64 bytes), then a private
// 20,480-byte area with its own block allocator, then the heap. Keeps the program's many small string
// buffers out of the general heap.
#pragma once

class qorMemoryAllocator;

class qorStringManager {
 public:
  // The program's manager, created on first use and never destroyed.
  static qorStringManager* GetInstance();

  // A manager of its own (tests build one to start from empty arrays).
  qorStringManager();
  ~qorStringManager();
  qorStringManager(const qorStringManager&) = delete;
  qorStringManager& operator=(const qorStringManager&) = delete;

  void* Allocate(unsigned size);
  void Deallocate(void* pointer);

  bool IsReady() const { return m_ready; }

  class BlockArray;

 private:
  friend struct qorStringManagerTesting;

  BlockArray* m_arrays[3];
  unsigned char* m_generalArea;
  qorMemoryAllocator* m_generalAllocator;
  bool m_generalAreaMapped;
  bool m_ready;
};
