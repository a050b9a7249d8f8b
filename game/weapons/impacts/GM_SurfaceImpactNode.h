// The intrusive ring link of the surface impacts' pools: a node in no list links to itself, and a list is
// headed by a sentinel node whose next is itself while the list is empty.
#pragma once

template <typename T>
class utDoubleLinkedList {
 public:
  T* GetNext() const { return m_next; }
  T* GetPrevious() const { return m_previous; }

 protected:
  T* m_next;
  T* m_previous;
};

class gmSurfaceImpactNode : public utDoubleLinkedList<gmSurfaceImpactNode> {
 public:
  gmSurfaceImpactNode() {
    m_next = this;
    m_previous = this;
  }
  // Leaves the list it is in.
  virtual ~gmSurfaceImpactNode() { Unlink(); }
  gmSurfaceImpactNode(const gmSurfaceImpactNode&) = delete;
  gmSurfaceImpactNode& operator=(const gmSurfaceImpactNode&) = delete;

  // Joins its neighbours and links to itself.
  void Unlink() {
    m_previous->m_next = m_next;
    m_next->m_previous = m_previous;
    m_next = this;
    m_previous = this;
  }
  // Put at the end of the list headed by `sentinel` (out of any list it was in).
  void AppendTo(gmSurfaceImpactNode& sentinel) {
    Unlink();
    m_previous = sentinel.m_previous;
    m_next = &sentinel;
    sentinel.m_previous->m_next = this;
    sentinel.m_previous = this;
  }
  // As a sentinel: whether its list holds nothing.
  bool IsEmpty() const { return m_next == this; }
};
