// Changes the current pool set for a stretch of code: made with a pool set, it puts back the set that was
// current before when it goes out of scope. Contexts nest.
#pragma once

class qorMemoryAllocationContext {
 public:
  explicit qorMemoryAllocationContext(int poolSet);
  ~qorMemoryAllocationContext();
  qorMemoryAllocationContext(const qorMemoryAllocationContext&) = delete;
  qorMemoryAllocationContext& operator=(const qorMemoryAllocationContext&) = delete;

 private:
  int m_savedPoolSet;
};
