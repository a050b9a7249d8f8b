// The link of an intrusive singly linked list: the next node, null after the last.
#pragma once

template <typename T>
class utSingleLinkedList {
 public:
  T* GetNext() const { return m_next; }
  void SetNext(T* next) { m_next = next; }

 protected:
  utSingleLinkedList() = default;
  ~utSingleLinkedList() = default;

 private:
  T* m_next = nullptr;
};
