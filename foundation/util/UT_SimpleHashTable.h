// A hash table of named objects with a bucket count and a node capacity fixed when it is built: the event
// store, the creature factory and the actor pool manager file their objects in one by name. The table owns
// its buckets and nodes, never its elements (DeleteAllContents deletes them when the owner asks).
// T answers `const qorString& GetName() const`.
#pragma once
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_String.h"

#include <cstdint>

template <typename T>
class utSimpleHashTable {
 public:
  struct Node {
    T* element = nullptr;
    Node* next = nullptr;
  };

  utSimpleHashTable(int bucketCount, int capacity)
      : m_buckets(new Node*[bucketCount > 0 ? bucketCount : 1]()),
        m_freeNodes(nullptr),
        m_nodes(new Node[capacity > 0 ? capacity : 1]()),
        m_bucketCount(bucketCount > 0 ? bucketCount : 1),
        m_mask(MaskFor(bucketCount)),
        m_capacity(capacity > 0 ? capacity : 0) {
    for (int i = 0; i + 1 < m_capacity; ++i) m_nodes[i].next = &m_nodes[i + 1];
    m_freeNodes = m_capacity > 0 ? &m_nodes[0] : nullptr;
  }
  ~utSimpleHashTable() {
    delete[] m_buckets;
    delete[] m_nodes;
  }
  utSimpleHashTable(const utSimpleHashTable&) = delete;
  utSimpleHashTable& operator=(const utSimpleHashTable&) = delete;

  // The largest power of two not above the bucket count, less one.
  static int MaskFor(int bucketCount) {
    int power = 1;
    while (power <= bucketCount / 2) power *= 2;
    return power - 1;
  }

  // The bucket of a name: h starts at the length and takes each byte (signed) in turn, h = (h << 4 ^ h >> 28)
  // ^ b; the bucket is (h ^ h >> 10 ^ h >> 20) & mask, the shifts right arithmetic.
  int HashFunction(qorString name) const { return Hash(name, m_mask); }
  static int Hash(const qorString& name, int mask) {
    std::int32_t h = static_cast<std::int32_t>(name.size());
    for (char c : name) {
      const std::int32_t b = static_cast<std::int8_t>(c);
      h = static_cast<std::int32_t>(static_cast<std::uint32_t>(h) << 4) ^ (h >> 28) ^ b;
    }
    return (h ^ (h >> 10) ^ (h >> 20)) & mask;
  }

  // Files the element at the front of its bucket. A full table stops the program: an element that could
  // not be filed would silently be lost to every later Find.
  void Insert(T* element) {
    if (m_freeNodes == nullptr) {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "utSimpleHashTable: no room for \"%s\": all %d nodes are in use\n", element->GetName().c_str(), m_capacity));
      qorFatalErrorMinimal();
    }
    Node* node = m_freeNodes;
    m_freeNodes = node->next;
    node->element = element;
    Node*& head = m_buckets[HashFunction(element->GetName())];
    node->next = head;
    head = node;
    ++m_count;
  }

  // The first element of that name (exact, byte for byte), or null.
  T* Find(const qorString& name) const {
    for (Node* node = m_buckets[HashFunction(name)]; node != nullptr; node = node->next) {
      if (node->element != nullptr && node->element->GetName() == name) return node->element;
    }
    return nullptr;
  }

  // Deletes every element a node holds and clears the node; the nodes stay in their chains.
  void DeleteAllContents() {
    for (int i = 0; i < m_capacity; ++i) {
      delete m_nodes[i].element;
      m_nodes[i].element = nullptr;
    }
  }

  int GetBucketCount() const { return m_bucketCount; }
  int GetMask() const { return m_mask; }
  int GetCapacity() const { return m_capacity; }
  // Elements inserted so far.
  int GetCount() const { return m_count; }

 private:
  Node** m_buckets;
  Node* m_freeNodes;
  Node* m_nodes;
  int m_bucketCount;
  int m_mask;
  int m_capacity;
  int m_count = 0;
};
