// The instance pool of an effect whose instances carry parameters of type P: every node is made with the
// pool and kept on one of two rings, each with a sentinel of its own, the free and the used. A node taken is
// the last of the free ring and goes to the end of the used ring; a node given back goes to the end of the
// free ring, so the node given back last is the next one taken. Header-only.
#pragma once
#include "game/effects/GM_EffectInstanceNode.h"
#include "game/effects/GM_EffectInstancePoolBase.h"

template <typename P>
class gmEffectInstancePool : public gmEffectInstancePoolBase {
 public:
  using Node = gmEffectInstanceNode<P>;

  // `count` nodes (none for a count below 1), each with an instance of `effect`.
  gmEffectInstancePool(int count, const gmDataDrivenEffectArchive::Effect* effect)
      : gmEffectInstancePoolBase(count, effect) {
    for (int i = 0; i < count; ++i) AddToPool(new Node(effect));
  }
  // Deletes the used nodes, then the free ones.
  ~gmEffectInstancePool() override {
    DeleteRing(m_used);
    DeleteRing(m_free);
  }

  // Appends a node (unlinked, the pool's from now on) at the end of the free ring.
  void AddToPool(Node* node) {
    if (node == nullptr) return;
    node->Unlink();
    node->LinkBefore(&m_free);
  }
  // Null when every node is in use.
  Node* GetNewEffectInstance() {
    Node* node = m_free.GetPrevious();
    if (node == &m_free) return nullptr;
    node->Unlink();
    node->LinkBefore(&m_used);
    return node;
  }
  // Unlinks the node from its ring and puts it at the end of the free ring; a node of another pool, or null,
  // is left alone.
  void SetFreeInstance(Node* node) {
    if (node == nullptr || (!OnRing(m_used, node) && !OnRing(m_free, node))) return;
    node->Unlink();
    node->LinkBefore(&m_free);
  }

  int GetFreeCount() const { return Count(m_free); }
  int GetUsedCount() const { return Count(m_used); }
  const Node& GetFreeSentinel() const { return m_free; }
  const Node& GetUsedSentinel() const { return m_used; }

 private:
  static bool OnRing(const Node& sentinel, const Node* node) {
    for (const Node* at = sentinel.GetNext(); at != &sentinel; at = at->GetNext())
      if (at == node) return true;
    return false;
  }
  static int Count(const Node& sentinel) {
    int n = 0;
    for (const Node* at = sentinel.GetNext(); at != &sentinel; at = at->GetNext()) ++n;
    return n;
  }
  static void DeleteRing(Node& sentinel) {
    while (!sentinel.IsAlone()) delete sentinel.GetNext();
  }

  Node m_free{typename Node::Sentinel{}};
  Node m_used{typename Node::Sentinel{}};
};
