// The untyped base of the object pools: every object the pool made, and a stack of the free ones that
// lends the most recently returned object first.
#pragma once
#include <vector>

class utObjectPool {
 public:
  utObjectPool();
  virtual ~utObjectPool();
  utObjectPool(const utObjectPool&) = delete;
  utObjectPool& operator=(const utObjectPool&) = delete;

  // Reserves room for n objects; typed pools also make them.
  virtual void Create(int n);
  // Frees every object without running a destructor (typed pools run them first) and forgets them.
  virtual void Destroy();

  void AddObject(void* object);
  // Lends the top of the free stack (null when it is empty: typed pools check GetFreeCount first).
  void* GetObject();
  // Takes an object back; no check that it belongs to the pool or is not free already.
  void ReturnObject(void* object);
  int GetFreeCount() const { return static_cast<int>(m_freeObjects.size()); }
  // The i-th object added, or null outside 0..count-1.
  void* ExamineObject(int i) const;
  int GetObjectCount() const { return m_objectCount; }
  // The most objects lent at once; never reset.
  int GetHighWaterMark() const { return m_highWaterMark; }

 private:
  std::vector<void*> m_allObjects;
  std::vector<void*> m_freeObjects;
  int m_objectCount;
  int m_highWaterMark;
};
