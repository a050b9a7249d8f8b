// A free block seen as a node of its allocator's free-block tree: a red-black tree ordered by address in
// which every node also knows the largest free block on each side. The node overlays the block's first
// 29 bytes, with its links held as 32-bit bus addresses, so it fits the smallest (32-byte) block.
#pragma once
#include <cstdint>

class qorFreeNode {
 public:
  // Writes a red node without links over `block`, a free block of `size` bytes.
  static qorFreeNode* Create(void* block, unsigned size);

  // Tree operations: each takes the current root (null for an empty tree) and returns the new one.
  // insert coalesces the node with the free blocks it touches.
  static qorFreeNode* insert(qorFreeNode* root, qorFreeNode* node);
  static qorFreeNode* remove(qorFreeNode* root, qorFreeNode* node);
  // Cuts the first `size` bytes off `node`; the rest, a new node at node + size, takes its place.
  static qorFreeNode* split(qorFreeNode* root, qorFreeNode* node, unsigned size);
  static qorFreeNode* rbInsertBalance(qorFreeNode* root, qorFreeNode* node);
  static qorFreeNode* leftRotate(qorFreeNode* root, qorFreeNode* node);
  static qorFreeNode* rightRotate(qorFreeNode* root, qorFreeNode* node);

  // Bring the ancestors' subtree maxima up to date after this node's subtree shrank or changed (fixMaxSize)
  // or after this node grew (fixMaxSizeInsert, which only raises them).
  void fixMaxSize();
  void fixMaxSizeInsert();

  // Sides: 0 left (lower addresses), 1 right (higher addresses).
  static constexpr int kLeft = 0;
  static constexpr int kRight = 1;

  qorFreeNode* GetParent() const { return FromLink(m_parent); }
  qorFreeNode* GetChild(int side) const { return FromLink(m_child[side]); }
  qorFreeNode* GetLeft() const { return GetChild(kLeft); }
  qorFreeNode* GetRight() const { return GetChild(kRight); }
  unsigned GetSize() const { return static_cast<unsigned>(m_size); }
  // Largest free block in the subtree on one side (0 when it is empty).
  unsigned GetChildMax(int side) const { return static_cast<unsigned>(m_childMax[side]); }
  unsigned GetLeftMax() const { return GetChildMax(kLeft); }
  unsigned GetRightMax() const { return GetChildMax(kRight); }
  // The largest free block in the subtree rooted here.
  unsigned GetSubtreeMax() const {
    const unsigned sides = GetLeftMax() > GetRightMax() ? GetLeftMax() : GetRightMax();
    return GetSize() > sides ? GetSize() : sides;
  }
  bool IsRed() const { return m_colour == kRed; }
  // Starts loading both children: the walks down the tree go on to one of them.
  void PrefetchChildren() const {
    __builtin_prefetch(GetLeft());
    __builtin_prefetch(GetRight());
  }

  static constexpr std::uint8_t kBlack = 0;
  static constexpr std::uint8_t kRed = 1;

 private:
  friend class qorMemoryAllocator;  // shrinks a node in place when it carves from the top

  // The allocator checks that its whole region lies below 4 GiB, so these conversions never lose bits.
  static qorFreeNode* FromLink(std::uint32_t link) {
    return reinterpret_cast<qorFreeNode*>(static_cast<std::uintptr_t>(link));
  }
  static std::uint32_t ToLink(const qorFreeNode* node) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(node));
  }
  void SetParent(qorFreeNode* node) { m_parent = ToLink(node); }
  void SetChild(int side, qorFreeNode* node) { m_child[side] = ToLink(node); }
  void SetLeft(qorFreeNode* node) { SetChild(kLeft, node); }
  void SetRight(qorFreeNode* node) { SetChild(kRight, node); }
  void SetSize(unsigned size) { m_size = static_cast<std::int32_t>(size); }
  void SetChildMax(int side, unsigned size) { m_childMax[side] = static_cast<std::int32_t>(size); }
  void SetLeftMax(unsigned size) { SetChildMax(kLeft, size); }
  void SetRightMax(unsigned size) { SetChildMax(kRight, size); }

  // Rotates `x` down to the side opposite `rising`, its child on side `rising` taking its place.
  static qorFreeNode* Rotate(qorFreeNode* root, qorFreeNode* x, int rising);
  static qorFreeNode* Replace(qorFreeNode* root, qorFreeNode* old, qorFreeNode* replacement);
  static qorFreeNode* Transplant(qorFreeNode* root, qorFreeNode* old, qorFreeNode* replacement);
  static qorFreeNode* MergeWithFollowing(qorFreeNode* root, qorFreeNode* node, qorFreeNode* following);
  static qorFreeNode* MergeIntoPreceding(qorFreeNode* root, qorFreeNode* node, qorFreeNode* preceding);
  static qorFreeNode* RemoveFixup(qorFreeNode* root, qorFreeNode* node, qorFreeNode* parent);

  // The block's size word; meaningful again once the block is handed out.
  std::uint32_t m_sizeWord;
  std::uint32_t m_parent;
  std::uint32_t m_child[2];    // left, right
  std::int32_t m_childMax[2];  // largest free block on the left, on the right
  std::int32_t m_size;
  std::uint8_t m_colour;
};
