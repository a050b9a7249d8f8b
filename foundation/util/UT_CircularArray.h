// A circular array over a fixed store of slots: Add writes at the tail and, when the tail meets the head,
// drops the oldest element, so it holds at most one fewer element than it has slots.
#pragma once
#include <cstddef>

template <class T>
class utCircularArray {
 public:
  // `slots` elements from `store` (not owned; at least 2).
  utCircularArray(T* store, std::size_t slots) : m_begin(store), m_head(store), m_tail(store), m_end(store + slots) {}

  void Add(const T& value) {
    *m_tail = value;
    m_tail = Next(m_tail);
    if (m_tail == m_head) m_head = Next(m_head);
  }
  void Clear() { m_head = m_tail = m_begin; }

  std::size_t GetCount() const {
    return m_tail >= m_head ? static_cast<std::size_t>(m_tail - m_head)
                            : static_cast<std::size_t>((m_end - m_head) + (m_tail - m_begin));
  }
  // Element i counted from the oldest.
  const T& Get(std::size_t i) const {
    const std::size_t slots = static_cast<std::size_t>(m_end - m_begin);
    return m_begin[(static_cast<std::size_t>(m_head - m_begin) + i) % slots];
  }

 private:
  T* Next(T* p) const { return p + 1 == m_end ? m_begin : p + 1; }

  T* m_begin;
  T* m_head;
  T* m_tail;
  T* m_end;
};
