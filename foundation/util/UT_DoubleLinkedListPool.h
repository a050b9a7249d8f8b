// A list of intrusive ring nodes headed by a sentinel node of its own: empty while the sentinel links to
// itself. The nodes belong to their owners; the list only links them, in the order they were appended.
// T is default-constructible (a node alone links to itself) with GetNext(), LinkBefore(T&) and Unlink().
#pragma once

template <typename T>
class utDoubleLinkedListPool {
 public:
  utDoubleLinkedListPool() = default;
  // The nodes still linked go back to their owners, each linked to itself.
  ~utDoubleLinkedListPool() { UnlinkAll(); }
  utDoubleLinkedListPool(const utDoubleLinkedListPool&) = delete;
  utDoubleLinkedListPool& operator=(const utDoubleLinkedListPool&) = delete;

  // At the tail (out of any list the node was in).
  void PushBack(T& node) { node.LinkBefore(m_head); }
  // The first node; End() when empty.
  T* Begin() const { return m_head.GetNext(); }
  const T* End() const { return &m_head; }
  bool IsEmpty() const { return m_head.GetNext() == &m_head; }
  void UnlinkAll() {
    while (!IsEmpty()) m_head.GetNext()->Unlink();
  }

 private:
  T m_head;
};
