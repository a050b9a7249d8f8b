#include "foundation/support/QOR_FreeNode.h"

#include <cstddef>
#include <new>

// Every node lies at a distinct address and the tree is ordered by address, so a node is its parent's
// right child exactly when it lies above it. The code below uses that test instead of reading the
// parent's links: it needs no load and the answer is a plain 0 (left) or 1 (right).

namespace qorFreeNodeImpl {

inline std::uintptr_t Address(const qorFreeNode* node) {
  return reinterpret_cast<std::uintptr_t>(node);
}

inline int SideOf(const qorFreeNode* node, const qorFreeNode* parent) {
  return Address(node) > Address(parent) ? qorFreeNode::kRight : qorFreeNode::kLeft;
}

inline unsigned Larger(unsigned a, unsigned b) {
  return a > b ? a : b;
}

inline unsigned SubtreeMaxOf(const qorFreeNode* node) {
  return node != nullptr ? node->GetSubtreeMax() : 0u;
}

inline bool IsRed(const qorFreeNode* node) {
  return node != nullptr && node->IsRed();
}

inline qorFreeNode* Leftmost(qorFreeNode* node) {
  while (qorFreeNode* left = node->GetLeft()) node = left;
  return node;
}

inline qorFreeNode* Rightmost(qorFreeNode* node) {
  while (qorFreeNode* right = node->GetRight()) node = right;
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
    const int side = qorFreeNodeImpl::SideOf(node, parent);
    if (parent->GetChildMax(side) == largest) return;
    parent->SetChildMax(side, largest);
    // The parent's subtree maximum: the side just stored, its own size and the other side.
    using qorFreeNodeImpl::Larger;
    largest = Larger(largest, Larger(parent->GetSize(), parent->GetChildMax(side ^ 1)));
    node = parent;
  }
}

void qorFreeNode::fixMaxSizeInsert() {
  const unsigned size = GetSize();
  qorFreeNode* node = this;
  for (qorFreeNode* parent = node->GetParent(); parent != nullptr; parent = node->GetParent()) {
    const int side = qorFreeNodeImpl::SideOf(node, parent);
    if (parent->GetChildMax(side) >= size) return;
    parent->SetChildMax(side, size);
    node = parent;
  }
}

// --- rotations ----------------------------------------------------------------------------------------

// A left rotation raises the right child; a right rotation, its mirror, raises the left one.
qorFreeNode* qorFreeNode::Rotate(qorFreeNode* root, qorFreeNode* x, int rising) {
  const int sinking = rising ^ 1;
  qorFreeNode* y = x->GetChild(rising);
  x->m_child[rising] = y->m_child[sinking];
  if (qorFreeNode* inner = y->GetChild(sinking)) inner->SetParent(x);
  qorFreeNode* parent = x->GetParent();
  y->m_parent = x->m_parent;
  if (parent == nullptr) {
    root = y;
  } else {
    parent->SetChild(qorFreeNodeImpl::SideOf(x, parent), y);
  }
  y->SetChild(sinking, x);
  x->SetParent(y);
  x->m_childMax[rising] = y->m_childMax[sinking];
  y->SetChildMax(sinking, x->GetSubtreeMax());
  return root;
}

qorFreeNode* qorFreeNode::leftRotate(qorFreeNode* root, qorFreeNode* x) {
  return Rotate(root, x, kRight);
}

qorFreeNode* qorFreeNode::rightRotate(qorFreeNode* root, qorFreeNode* x) {
  return Rotate(root, x, kLeft);
}

// --- insertion ----------------------------------------------------------------------------------------

qorFreeNode* qorFreeNode::rbInsertBalance(qorFreeNode* root, qorFreeNode* node) {
  using qorFreeNodeImpl::IsRed;
  while (IsRed(node->GetParent())) {
    qorFreeNode* parent = node->GetParent();
    qorFreeNode* grandparent = parent->GetParent();  // a red node is never the root
    // The mirror cases differ only in which side is which: `inner` is the parent's side of the grandparent.
    const int inner = qorFreeNodeImpl::SideOf(parent, grandparent);
    const int outer = inner ^ 1;
    qorFreeNode* uncle = grandparent->GetChild(outer);
    if (IsRed(uncle)) {
      parent->m_colour = kBlack;
      uncle->m_colour = kBlack;
      grandparent->m_colour = kRed;
      node = grandparent;
      continue;
    }
    if (qorFreeNodeImpl::SideOf(node, parent) == outer) {
      node = parent;
      root = Rotate(root, node, inner ^ 1);
      parent = node->GetParent();
    }
    parent->m_colour = kBlack;
    grandparent->m_colour = kRed;
    root = Rotate(root, grandparent, inner);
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
    const std::uintptr_t at = qorFreeNodeImpl::Address(current);
    const std::uintptr_t atEnd = at + current->GetSize();
    // A node that ends where the new one starts, or starts where it ends, is its neighbour. Both tests
    // fail on almost every step, so they share one branch.
    if (__builtin_expect((atEnd == start) | (at == end), 0)) {
      return atEnd == start ? MergeIntoPreceding(root, node, current) : MergeWithFollowing(root, node, current);
    }
    side = at < start ? kRight : kLeft;
    const std::uint32_t next = current->m_child[side];
    if (next == 0) break;
    current = FromLink(next);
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
  qorFreeNode* preceding = following->GetLeft() != nullptr ? qorFreeNodeImpl::Rightmost(following->GetLeft()) : nullptr;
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

// `replacement` takes over the place of `old`: parent, children, colour and both subtree maxima. It lies
// on the same side of the parent as `old` did (nothing free lies between them).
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
  parent->SetChild(qorFreeNodeImpl::SideOf(old, parent), replacement);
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

qorFreeNode* qorFreeNode::remove(qorFreeNode* root, qorFreeNode* node) {
  qorFreeNode* child;        // what moves into the unlinked position
  qorFreeNode* childParent;  // its parent there
  int childSide;
  bool unlinkedBlack;
  qorFreeNode* successor = nullptr;
  qorFreeNode* parent = node->GetParent();

  if (node->m_child[kLeft] == 0 || node->m_child[kRight] == 0) {
    // At most one child: it moves up into the node's place.
    child = FromLink(node->m_child[kLeft] | node->m_child[kRight]);
    childParent = parent;
    childSide = parent != nullptr ? qorFreeNodeImpl::SideOf(node, parent) : kLeft;
    unlinkedBlack = node->m_colour == kBlack;
    if (parent == nullptr) {
      root = child;
    } else {
      parent->SetChild(childSide, child);
    }
    if (child != nullptr) child->m_parent = node->m_parent;
  } else {
    // Two children: the successor (the leftmost node on the right) is unlinked instead and takes the
    // node's place, links, colour and subtree maxima.
    successor = qorFreeNodeImpl::Leftmost(node->GetRight());
    unlinkedBlack = successor->m_colour == kBlack;
    child = successor->GetRight();
    if (successor->GetParent() == node) {
      childParent = successor;
      childSide = kRight;
    } else {
      childParent = successor->GetParent();
      childSide = kLeft;
      childParent->m_child[kLeft] = successor->m_child[kRight];
      if (child != nullptr) child->m_parent = successor->m_parent;
      successor->m_child[kRight] = node->m_child[kRight];
      successor->GetRight()->SetParent(successor);
    }
    successor->m_parent = node->m_parent;
    if (parent == nullptr) {
      root = successor;
    } else {
      parent->SetChild(qorFreeNodeImpl::SideOf(node, parent), successor);
    }
    successor->m_child[kLeft] = node->m_child[kLeft];
    successor->GetLeft()->SetParent(successor);
    successor->m_colour = node->m_colour;
    successor->m_childMax[kLeft] = node->m_childMax[kLeft];
    successor->m_childMax[kRight] = node->m_childMax[kRight];
  }

  // Subtree maxima. The successor inherited the removed node's fields; the one on its right is exact
  // unless the walk below passes through it, so an early stop beneath it resumes at the successor.
  if (childParent != nullptr) {
    childParent->SetChildMax(childSide, qorFreeNodeImpl::SubtreeMaxOf(child));
    qorFreeNode* resume = successor;
    qorFreeNode* current = childParent;
    for (;;) {
      if (current == resume) resume = nullptr;
      qorFreeNode* above = current->GetParent();
      if (above == nullptr) break;
      const unsigned largest = current->GetSubtreeMax();
      const int side = qorFreeNodeImpl::SideOf(current, above);
      if (above->GetChildMax(side) == largest) {
        if (resume == nullptr) break;
        current = resume;
        continue;
      }
      above->SetChildMax(side, largest);
      current = above;
    }
  }

  if (unlinkedBlack) root = RemoveFixup(root, child, childParent);
  return root;
}

qorFreeNode* qorFreeNode::RemoveFixup(qorFreeNode* root, qorFreeNode* node, qorFreeNode* parent) {
  using qorFreeNodeImpl::IsRed;
  // A null `node` sits on the side of `parent` whose sibling is not null (the black heights demand one),
  // so its side is the one whose link matches. The mirror cases differ only in which side is which:
  // `inner` is the node's side of its parent.
  while (node != root && !IsRed(node)) {
    const int inner = parent->m_child[kLeft] == ToLink(node) ? kLeft : kRight;
    const int outer = inner ^ 1;
    qorFreeNode* sibling = parent->GetChild(outer);
    if (IsRed(sibling)) {
      sibling->m_colour = kBlack;
      parent->m_colour = kRed;
      root = Rotate(root, parent, inner ^ 1);
      sibling = parent->GetChild(outer);
    }
    if (!IsRed(sibling->GetLeft()) && !IsRed(sibling->GetRight())) {
      sibling->m_colour = kRed;
      node = parent;
      parent = node->GetParent();
      continue;
    }
    if (!IsRed(sibling->GetChild(outer))) {
      sibling->GetChild(inner)->m_colour = kBlack;
      sibling->m_colour = kRed;
      root = Rotate(root, sibling, inner);
      sibling = parent->GetChild(outer);
    }
    sibling->m_colour = parent->m_colour;
    parent->m_colour = kBlack;
    sibling->GetChild(outer)->m_colour = kBlack;
    root = Rotate(root, parent, inner ^ 1);
    node = root;
    parent = nullptr;
  }
  if (node != nullptr) node->m_colour = kBlack;
  return root;
}
