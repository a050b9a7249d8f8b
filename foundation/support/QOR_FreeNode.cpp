#include "foundation/support/QOR_FreeNode.h"

#include <cstddef>
#include <new>

namespace qorFreeNodeImpl {

inline std::uintptr_t Address(const qorFreeNode* node) {
  return reinterpret_cast<std::uintptr_t>(node);
}

inline unsigned SubtreeMaxOf(const qorFreeNode* node) {
  return node != nullptr ? node->GetSubtreeMax() : 0u;
}

inline bool IsRed(const qorFreeNode* node) {
  return node != nullptr && node->IsRed();
}

inline qorFreeNode* Leftmost(qorFreeNode* node) {
  while (node->GetLeft() != nullptr) node = node->GetLeft();
  return node;
}

inline qorFreeNode* Rightmost(qorFreeNode* node) {
  while (node->GetRight() != nullptr) node = node->GetRight();
  return node;
}

}  // namespace qorFreeNodeImpl

qorFreeNode* qorFreeNode::Create(void* block, unsigned size) {
  // The overlay is part of the block format: it must fit the smallest block.
  static_assert(offsetof(qorFreeNode, m_parent) == 4 && offsetof(qorFreeNode, m_child) == 8 &&
                    offsetof(qorFreeNode, m_childMax) == 16 && offsetof(qorFreeNode, m_size) == 24 &&
                    offsetof(qorFreeNode, m_colour) == 28,
                "free-node overlay layout");
  static_assert(sizeof(qorFreeNode) <= 32, "a free node must fit the smallest block");
  auto* node = new (block) qorFreeNode;
  node->m_sizeWord = size;
  node->m_parent = 0;
  node->m_child[kLeft] = 0;
  node->m_child[kRight] = 0;
  node->m_childMax[kLeft] = 0;
  node->m_childMax[kRight] = 0;
  node->SetSize(size);
  node->m_colour = kRed;
  return node;
}

// --- maxima -------------------------------------------------------------------------------------------

void qorFreeNode::fixMaxSize() {
  qorFreeNode* node = this;
  unsigned largest = node->GetSubtreeMax();
  for (qorFreeNode* parent = node->GetParent(); parent != nullptr; parent = node->GetParent()) {
    const int side = parent->m_child[kRight] == ToLink(node) ? kRight : kLeft;
    if (parent->GetChildMax(side) == largest) return;
    parent->SetChildMax(side, largest);
    node = parent;
    largest = node->GetSubtreeMax();
  }
}

void qorFreeNode::fixMaxSizeInsert() {
  const unsigned size = GetSize();
  qorFreeNode* node = this;
  for (qorFreeNode* parent = node->GetParent(); parent != nullptr; parent = node->GetParent()) {
    const int side = parent->m_child[kRight] == ToLink(node) ? kRight : kLeft;
    if (parent->GetChildMax(side) >= size) return;
    parent->SetChildMax(side, size);
    node = parent;
  }
}

// --- rotations ----------------------------------------------------------------------------------------

qorFreeNode* qorFreeNode::leftRotate(qorFreeNode* root, qorFreeNode* x) {
  qorFreeNode* y = x->GetRight();
  x->m_child[kRight] = y->m_child[kLeft];
  if (y->GetLeft() != nullptr) y->GetLeft()->SetParent(x);
  qorFreeNode* parent = x->GetParent();
  y->SetParent(parent);
  if (parent == nullptr) {
    root = y;
  } else if (parent->GetLeft() == x) {
    parent->SetLeft(y);
  } else {
    parent->SetRight(y);
  }
  y->SetLeft(x);
  x->SetParent(y);
  x->m_childMax[kRight] = y->m_childMax[kLeft];
  y->SetLeftMax(x->GetSubtreeMax());
  return root;
}

qorFreeNode* qorFreeNode::rightRotate(qorFreeNode* root, qorFreeNode* x) {
  qorFreeNode* y = x->GetLeft();
  x->m_child[kLeft] = y->m_child[kRight];
  if (y->GetRight() != nullptr) y->GetRight()->SetParent(x);
  qorFreeNode* parent = x->GetParent();
  y->SetParent(parent);
  if (parent == nullptr) {
    root = y;
  } else if (parent->GetLeft() == x) {
    parent->SetLeft(y);
  } else {
    parent->SetRight(y);
  }
  y->SetRight(x);
  x->SetParent(y);
  x->m_childMax[kLeft] = y->m_childMax[kRight];
  y->SetRightMax(x->GetSubtreeMax());
  return root;
}

// --- insertion ----------------------------------------------------------------------------------------

qorFreeNode* qorFreeNode::rbInsertBalance(qorFreeNode* root, qorFreeNode* node) {
  using qorFreeNodeImpl::IsRed;
  while (IsRed(node->GetParent())) {
    qorFreeNode* parent = node->GetParent();
    qorFreeNode* grandparent = parent->GetParent();  // a red node is never the root
    if (grandparent->GetLeft() == parent) {
      qorFreeNode* uncle = grandparent->GetRight();
      if (IsRed(uncle)) {
        parent->m_colour = kBlack;
        uncle->m_colour = kBlack;
        grandparent->m_colour = kRed;
        node = grandparent;
        continue;
      }
      if (parent->GetRight() == node) {
        node = parent;
        root = leftRotate(root, node);
        parent = node->GetParent();
      }
      parent->m_colour = kBlack;
      grandparent->m_colour = kRed;
      root = rightRotate(root, grandparent);
    } else {
      qorFreeNode* uncle = grandparent->GetLeft();
      if (IsRed(uncle)) {
        parent->m_colour = kBlack;
        uncle->m_colour = kBlack;
        grandparent->m_colour = kRed;
        node = grandparent;
        continue;
      }
      if (parent->GetLeft() == node) {
        node = parent;
        root = rightRotate(root, node);
        parent = node->GetParent();
      }
      parent->m_colour = kBlack;
      grandparent->m_colour = kRed;
      root = leftRotate(root, grandparent);
    }
  }
  root->m_colour = kBlack;
  return root;
}

qorFreeNode* qorFreeNode::insert(qorFreeNode* root, qorFreeNode* node) {
  if (root == nullptr) {
    node->m_colour = kBlack;
    return node;
  }
  const std::uintptr_t start = qorFreeNodeImpl::Address(node);
  const std::uintptr_t end = start + node->GetSize();
  qorFreeNode* current = root;
  int side;
  for (;;) {
    current->PrefetchChildren();
    const std::uintptr_t at = qorFreeNodeImpl::Address(current);
    // A node that ends where the new one starts, or starts where it ends, is its neighbour.
    if (at + current->GetSize() == start) return MergeIntoPreceding(root, node, current);
    if (end == at) return MergeWithFollowing(root, node, current);
    side = at < start ? kRight : kLeft;
    qorFreeNode* next = current->GetChild(side);
    if (next == nullptr) break;
    current = next;
  }
  current->SetChild(side, node);
  node->SetParent(current);
  node->fixMaxSizeInsert();
  return rbInsertBalance(root, node);
}

// The neighbour met first on the way down is an ancestor of the other one, so the other one can only be
// the nearest node inside its subtree. That node is taken out of the tree before anything grows, so the
// maxima are exact throughout and the survivor's growth is settled by one upward raise.

qorFreeNode* qorFreeNode::MergeWithFollowing(qorFreeNode* root, qorFreeNode* node, qorFreeNode* following) {
  const unsigned size = node->GetSize() + following->GetSize();
  qorFreeNode* preceding =
      following->GetLeft() != nullptr ? qorFreeNodeImpl::Rightmost(following->GetLeft()) : nullptr;
  qorFreeNode* survivor = node;
  unsigned survivorSize = size;
  const std::uintptr_t start = qorFreeNodeImpl::Address(node);
  if (preceding != nullptr && qorFreeNodeImpl::Address(preceding) + preceding->GetSize() == start) {
    root = remove(root, preceding);
    survivor = preceding;
    survivorSize = preceding->GetSize() + size;
  }
  root = Replace(root, following, survivor);
  survivor->SetSize(survivorSize);
  survivor->fixMaxSizeInsert();
  return root;
}

qorFreeNode* qorFreeNode::MergeIntoPreceding(qorFreeNode* root, qorFreeNode* node, qorFreeNode* preceding) {
  unsigned size = preceding->GetSize() + node->GetSize();
  qorFreeNode* following =
      preceding->GetRight() != nullptr ? qorFreeNodeImpl::Leftmost(preceding->GetRight()) : nullptr;
  if (following != nullptr && qorFreeNodeImpl::Address(preceding) + size == qorFreeNodeImpl::Address(following)) {
    root = remove(root, following);
    size += following->GetSize();
  }
  preceding->SetSize(size);
  preceding->fixMaxSizeInsert();
  return root;
}

// `replacement` takes over the place of `old`: parent, children, colour and both subtree maxima.
qorFreeNode* qorFreeNode::Replace(qorFreeNode* root, qorFreeNode* old, qorFreeNode* replacement) {
  replacement->m_parent = old->m_parent;
  replacement->m_child[kLeft] = old->m_child[kLeft];
  replacement->m_child[kRight] = old->m_child[kRight];
  replacement->m_childMax[kLeft] = old->m_childMax[kLeft];
  replacement->m_childMax[kRight] = old->m_childMax[kRight];
  replacement->m_colour = old->m_colour;
  if (qorFreeNode* left = replacement->GetLeft()) left->SetParent(replacement);
  if (qorFreeNode* right = replacement->GetRight()) right->SetParent(replacement);
  qorFreeNode* parent = replacement->GetParent();
  if (parent == nullptr) return replacement;
  if (parent->GetLeft() == old) {
    parent->SetLeft(replacement);
  } else {
    parent->SetRight(replacement);
  }
  return root;
}

qorFreeNode* qorFreeNode::split(qorFreeNode* root, qorFreeNode* node, unsigned size) {
  qorFreeNode* rest = Create(reinterpret_cast<std::uint8_t*>(node) + size, node->GetSize() - size);
  root = Replace(root, node, rest);
  node->SetSize(size);
  node->m_sizeWord = size;
  if (rest != root) rest->fixMaxSize();
  return root;
}

// --- removal ------------------------------------------------------------------------------------------

// Hangs `replacement` (may be null) where `old` hung; old's own links are left as they were.
qorFreeNode* qorFreeNode::Transplant(qorFreeNode* root, qorFreeNode* old, qorFreeNode* replacement) {
  qorFreeNode* parent = old->GetParent();
  if (parent == nullptr) {
    root = replacement;
  } else if (parent->GetLeft() == old) {
    parent->SetLeft(replacement);
  } else {
    parent->SetRight(replacement);
  }
  if (replacement != nullptr) replacement->SetParent(parent);
  return root;
}

qorFreeNode* qorFreeNode::remove(qorFreeNode* root, qorFreeNode* node) {
  qorFreeNode* child;        // what moves into the unlinked position
  qorFreeNode* childParent;  // its parent there
  bool childIsLeft;
  bool unlinkedBlack;
  qorFreeNode* successor = nullptr;

  if (node->GetLeft() == nullptr || node->GetRight() == nullptr) {
    child = node->GetLeft() != nullptr ? node->GetLeft() : node->GetRight();
    childParent = node->GetParent();
    childIsLeft = childParent != nullptr && childParent->GetLeft() == node;
    unlinkedBlack = node->m_colour == kBlack;
    root = Transplant(root, node, child);
  } else {
    successor = qorFreeNodeImpl::Leftmost(node->GetRight());
    unlinkedBlack = successor->m_colour == kBlack;
    child = successor->GetRight();
    if (successor->GetParent() == node) {
      childParent = successor;
      childIsLeft = false;
    } else {
      childParent = successor->GetParent();
      childIsLeft = true;
      root = Transplant(root, successor, child);
      successor->m_child[kRight] = node->m_child[kRight];
      successor->GetRight()->SetParent(successor);
    }
    root = Transplant(root, node, successor);
    successor->m_child[kLeft] = node->m_child[kLeft];
    successor->GetLeft()->SetParent(successor);
    successor->m_colour = node->m_colour;
    successor->m_childMax[kLeft] = node->m_childMax[kLeft];
    successor->m_childMax[kRight] = node->m_childMax[kRight];
  }

  // Subtree maxima. The successor inherited the removed node's fields; the one on its right is exact
  // unless the walk below passes through it, so an early stop beneath it resumes at the successor.
  if (childParent != nullptr) {
    childParent->SetChildMax(childIsLeft ? kLeft : kRight, qorFreeNodeImpl::SubtreeMaxOf(child));
    qorFreeNode* resume = successor;
    qorFreeNode* current = childParent;
    for (;;) {
      if (current == resume) resume = nullptr;
      qorFreeNode* parent = current->GetParent();
      if (parent == nullptr) break;
      const unsigned largest = current->GetSubtreeMax();
      const int side = parent->m_child[kRight] == ToLink(current) ? kRight : kLeft;
      if (parent->GetChildMax(side) == largest) {
        if (resume == nullptr) break;
        current = resume;
        continue;
      }
      parent->SetChildMax(side, largest);
      current = parent;
    }
  }

  if (unlinkedBlack) root = RemoveFixup(root, child, childParent);
  return root;
}

qorFreeNode* qorFreeNode::RemoveFixup(qorFreeNode* root, qorFreeNode* node, qorFreeNode* parent) {
  using qorFreeNodeImpl::IsRed;
  // A null `node` sits on the side of `parent` whose sibling is not null (the black heights demand one).
  while (node != root && !IsRed(node)) {
    if (parent->GetLeft() == node) {
      qorFreeNode* sibling = parent->GetRight();
      if (IsRed(sibling)) {
        sibling->m_colour = kBlack;
        parent->m_colour = kRed;
        root = leftRotate(root, parent);
        sibling = parent->GetRight();
      }
      if (!IsRed(sibling->GetLeft()) && !IsRed(sibling->GetRight())) {
        sibling->m_colour = kRed;
        node = parent;
        parent = node->GetParent();
        continue;
      }
      if (!IsRed(sibling->GetRight())) {
        sibling->GetLeft()->m_colour = kBlack;
        sibling->m_colour = kRed;
        root = rightRotate(root, sibling);
        sibling = parent->GetRight();
      }
      sibling->m_colour = parent->m_colour;
      parent->m_colour = kBlack;
      sibling->GetRight()->m_colour = kBlack;
      root = leftRotate(root, parent);
      node = root;
      parent = nullptr;
    } else {
      qorFreeNode* sibling = parent->GetLeft();
      if (IsRed(sibling)) {
        sibling->m_colour = kBlack;
        parent->m_colour = kRed;
        root = rightRotate(root, parent);
        sibling = parent->GetLeft();
      }
      if (!IsRed(sibling->GetLeft()) && !IsRed(sibling->GetRight())) {
        sibling->m_colour = kRed;
        node = parent;
        parent = node->GetParent();
        continue;
      }
      if (!IsRed(sibling->GetLeft())) {
        sibling->GetRight()->m_colour = kBlack;
        sibling->m_colour = kRed;
        root = leftRotate(root, sibling);
        sibling = parent->GetLeft();
      }
      sibling->m_colour = parent->m_colour;
      parent->m_colour = kBlack;
      sibling->GetLeft()->m_colour = kBlack;
      root = rightRotate(root, parent);
      node = root;
      parent = nullptr;
    }
  }
  if (node != nullptr) node->m_colour = kBlack;
  return root;
}
