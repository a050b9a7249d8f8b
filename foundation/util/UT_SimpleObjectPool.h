// A pool of T that grows by one object whenever it is asked for more than it holds.
#pragma once
#include "foundation/util/UT_ObjectPool.h"

template <typename T>
class utSimpleObjectPool : public utObjectPool {
 public:
  utSimpleObjectPool() = default;
  ~utSimpleObjectPool() override { Destroy(); }

  void Create(int n) override {
    utObjectPool::Create(n);
    for (int i = 0; i < n; ++i) AddObject(new T());
  }
  T* GetObject() {
    if (GetFreeCount() == 0) AddObject(new T());
    return static_cast<T*>(utObjectPool::GetObject());
  }
  void ReturnObject(T* object) { utObjectPool::ReturnObject(object); }
  T* ExamineObject(int i) const { return static_cast<T*>(utObjectPool::ExamineObject(i)); }
  // Runs each object's destructor (virtually, without freeing); the base then frees them.
  void Destroy() override {
    for (int i = 0; i < GetObjectCount(); ++i) ExamineObject(i)->~T();
    utObjectPool::Destroy();
  }
};
