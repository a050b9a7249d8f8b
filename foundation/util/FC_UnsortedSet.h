// A set of small values kept in one vector: in insertion order and searched linearly, or, once sorted,
// in ascending order and searched by binary search.
#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

template <typename T, typename Compare = std::less<T>, typename Allocator = std::allocator<T>>
class fcUnsortedSet {
 public:
  T* begin() { return m_values.data(); }
  T* end() { return m_values.data() + m_values.size(); }
  const T* begin() const { return m_values.data(); }
  const T* end() const { return m_values.data() + m_values.size(); }
  std::size_t size() const { return m_values.size(); }
  bool empty() const { return m_values.empty(); }
  bool IsSorted() const { return m_sorted; }

  T* find(const T& value) { return const_cast<T*>(static_cast<const fcUnsortedSet*>(this)->find(value)); }
  const T* find(const T& value) const {
    Compare less;
    if (m_sorted) {
      const T* found = std::lower_bound(begin(), end(), value, less);
      return (found != end() && !less(value, *found)) ? found : end();
    }
    for (const T* p = begin(); p != end(); ++p) {
      if (!less(*p, value) && !less(value, *p)) return p;
    }
    return end();
  }

  // Adds the value when it is absent: its position, and whether it was added. A sorted set keeps its order.
  std::pair<T*, bool> insert(const T& value) {
    T* found = find(value);
    if (found != end()) return {found, false};
    if (!m_sorted) {
      m_values.push_back(value);
      return {end() - 1, true};
    }
    auto at = std::lower_bound(m_values.begin(), m_values.end(), value, Compare());
    at = m_values.insert(at, value);
    return {m_values.data() + (at - m_values.begin()), true};
  }

  // Puts the values in ascending order; later searches are binary.
  void Sort() {
    std::sort(m_values.begin(), m_values.end(), Compare());
    m_sorted = true;
  }

 private:
  std::vector<T, Allocator> m_values;
  bool m_sorted = false;
};

template <typename T, typename Compare, typename Allocator>
bool SetContains(const fcUnsortedSet<T, Compare, Allocator>& set, const T& value) {
  return set.find(value) != set.end();
}
