// A pool of T with a fixed capacity: asking an empty pool for an object is a fatal error.
#pragma once
#include "foundation/support/QOR_FatalError.h"
#include "foundation/util/UT_ObjectPool.h"

template <typename T>
class utObjectPoolLite : public utObjectPool {
 public:
  utObjectPoolLite() = default;
  ~utObjectPoolLite() override { Destroy(); }

  void Create(int n) override {
    utObjectPool::Create(n);
    for (int i = 0; i < n; ++i) AddObject(new T());
  }
  T* GetObject() {
    if (GetFreeCount() == 0) qorFatalErrorMinimal();
    return static_cast<T*>(utObjectPool::GetObject());
  }
  void ReturnObject(T* object) { utObjectPool::ReturnObject(object); }
  T* ExamineObject(int i) const { return static_cast<T*>(utObjectPool::ExamineObject(i)); }
  // Runs the pooled class's own destructor on each object; the base then frees them.
  void Destroy() override {
    for (int i = 0; i < GetObjectCount(); ++i) ExamineObject(i)->T::~T();
    utObjectPool::Destroy();
  }
};
