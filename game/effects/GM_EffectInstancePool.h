// The instance pool of an effect whose instances carry parameters of type P: every node is made with the
// pool and kept on one of two lists, the free and the used. A node taken is the last of the free list and
// goes to the end of the used list; a node given back goes to the end of the free list, so the node given
// back last is the next one taken. Header-only.
#pragma once
#include "game/effects/GM_EffectInstanceNode.h"
#include "game/effects/GM_EffectInstancePoolBase.h"

#include <algorithm>
#include <memory>
#include <vector>

template <typename P>
class gmEffectInstancePool : public gmEffectInstancePoolBase {
 public:
  using Node = gmEffectInstanceNode<P>;

  // `count` nodes (none for a count below 1), each with an instance of `effect`.
  gmEffectInstancePool(int count, const gmDataDrivenEffectArchive::Effect* effect)
      : gmEffectInstancePoolBase(count, effect) {
    for (int i = 0; i < count; ++i) {
      m_nodes.push_back(std::make_unique<Node>(effect));
      m_free.push_back(m_nodes.back().get());
    }
  }

  // Null when every node is in use.
  Node* GetNewEffectInstance() {
    if (m_free.empty()) return nullptr;
    Node* node = m_free.back();
    m_free.pop_back();
    m_used.push_back(node);
    return node;
  }
  // Unlinks the node from its list and puts it at the end of the free list; a node of another pool, or null,
  // is left alone.
  void SetFreeInstance(Node* node) {
    if (node == nullptr) return;
    if (!Unlink(m_used, node) && !Unlink(m_free, node)) return;
    m_free.push_back(node);
  }

  int GetFreeCount() const { return static_cast<int>(m_free.size()); }
  int GetUsedCount() const { return static_cast<int>(m_used.size()); }

 private:
  static bool Unlink(std::vector<Node*>& list, Node* node) {
    auto it = std::find(list.begin(), list.end(), node);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
  }

  std::vector<std::unique_ptr<Node>> m_nodes;
  std::vector<Node*> m_free;
  std::vector<Node*> m_used;
};
