/*
 * Keeps each object in a list of all and the unlent ones also in a stack, so lending and returning
 * move only pointers. The pool owns what AddObject is given, lent or not, and Destroy frees it.
 */
#include "foundation/util/UT_ObjectPool.h"

#include <new>

utObjectPool::utObjectPool() : m_objectCount(0), m_highWaterMark(0) {}

utObjectPool::~utObjectPool() {
  // Typed pools have already destroyed their objects by now, which leaves this call nothing to
  // free.
  utObjectPool::Destroy();
}

void utObjectPool::Create(int n) {
  if (n <= 0) return;
  m_allObjects.reserve(static_cast<std::size_t>(n));
  m_freeObjects.reserve(static_cast<std::size_t>(n));
}

void utObjectPool::Destroy() {
  std::vector<void*>().swap(m_freeObjects);
  for (void* object : m_allObjects) ::operator delete(object);
  std::vector<void*>().swap(m_allObjects);
  m_objectCount = 0;
}

void utObjectPool::AddObject(void* object) {
  m_allObjects.push_back(object);
  m_freeObjects.push_back(object);
  ++m_objectCount;
}

void* utObjectPool::GetObject() {
  if (m_freeObjects.empty()) return nullptr;
  void* object = m_freeObjects.back();
  m_freeObjects.pop_back();
  // With 10 objects and 7 left free, 3 are in use.
  const int inUse = m_objectCount - static_cast<int>(m_freeObjects.size());
  if (inUse > m_highWaterMark) m_highWaterMark = inUse;
  return object;
}

void utObjectPool::ReturnObject(void* object) {
  m_freeObjects.push_back(object);
}

void* utObjectPool::ExamineObject(int i) const {
  if (i < 0 || i >= m_objectCount) return nullptr;
  return m_allObjects[static_cast<std::size_t>(i)];
}
