// The two intrusive lists of a weapon pool (free and active): each pooled object carries its own previous
// and next links, so lending and returning never allocate. Lists push and pop at the head, so the object lent
// next is the one returned last. The three named pools share it. Header-only.
#pragma once

template <class T>
class gmWeaponPoolList {
 public:
  gmWeaponPoolList() = default;
  // Deletes every object, active then free.
  ~gmWeaponPoolList() { DeleteAll(); }
  gmWeaponPoolList(const gmWeaponPoolList&) = delete;
  gmWeaponPoolList& operator=(const gmWeaponPoolList&) = delete;

  // A newly made object joins the free list; the pool owns it from then on.
  void Add(T* object) { Push(m_free, object); }
  // The free head, moved to the active list; null when none is free.
  T* Reserve() {
    T* object = m_free;
    if (object == nullptr) return nullptr;
    Unlink(m_free, object);
    Push(m_active, object);
    return object;
  }
  // Back to the free list; an object already free stays where it is (a second release would make a cycle).
  void Release(T* object) {
    if (object == nullptr || IsFree(object)) return;
    Unlink(m_active, object);
    Push(m_free, object);
  }
  T* FirstActive() const { return m_active; }
  T* FirstFree() const { return m_free; }
  static T* Next(const T* object) { return object->m_poolNext; }
  // Free objects up to the limit; all of them with a limit of 0 or less.
  int FreeCount(int limit) const {
    int count = 0;
    for (const T* object = m_free; object != nullptr && (limit <= 0 || count < limit); object = object->m_poolNext)
      ++count;
    return count;
  }
  bool IsFree(const T* object) const {
    for (const T* free = m_free; free != nullptr; free = free->m_poolNext) {
      if (free == object) return true;
    }
    return false;
  }
  // Every active object is reset and freed.
  void ResetAll() {
    while (T* object = m_active) {
      Unlink(m_active, object);
      object->Reset();
      Push(m_free, object);
    }
  }
  void DeleteAll() {
    for (T** head : {&m_active, &m_free}) {
      while (T* object = *head) {
        Unlink(*head, object);
        delete object;
      }
    }
  }

 private:
  static void Push(T*& head, T* object) {
    object->m_poolPrev = nullptr;
    object->m_poolNext = head;
    if (head != nullptr) head->m_poolPrev = object;
    head = object;
  }
  static void Unlink(T*& head, T* object) {
    if (object->m_poolPrev != nullptr)
      object->m_poolPrev->m_poolNext = object->m_poolNext;
    else
      head = object->m_poolNext;
    if (object->m_poolNext != nullptr) object->m_poolNext->m_poolPrev = object->m_poolPrev;
    object->m_poolPrev = nullptr;
    object->m_poolNext = nullptr;
  }

  T* m_free = nullptr;
  T* m_active = nullptr;
};
