/*
 * Walks the free tree in address order, testing each node's links, placement, size and colour on
 * the way down and its subtree summaries on the way back up. The walk also lists the blocks it
 * meets, and a second pass over that list compares neighbours and adds up sizes. Totals are held
 * against the allocator's own counters last, and only while no other rule has broken. The report
 * keeps the first problem found, though the walk carries on after it.
 */
#include "tests/support/TS_FreeTreeChecker.h"

#include "foundation/support/QOR_FreeNode.h"
#include "foundation/support/QOR_MemoryAllocator.h"

#include <sstream>

namespace testsupport {
namespace {

class TreeWalker {
 public:
  explicit TreeWalker(FreeTreeReport& report) : m_report(report) {}

  // Returns the subtree's largest block; `blackHeight` gets its black height (empty subtrees count 1).
  unsigned Walk(const qorFreeNode* node, const qorFreeNode* parent, std::uintptr_t low, std::uintptr_t high,
                int& blackHeight) {
    // An empty subtree has maximum 0, so a leaf node must store 0 for both sides.
    if (node == nullptr) {
      blackHeight = 1;
      return 0;
    }
    const auto at = reinterpret_cast<std::uintptr_t>(node);
    if (node->GetParent() != parent) Fail(node, "parent link does not lead to its parent");
    // Both bounds are exclusive and narrow with each descent, so a node is held to all its
    // ancestors, not just its parent.
    if (at <= low || at >= high) Fail(node, "out of address order");
    // A node at 0x100C passes, since 0x100C + 4 is 0x1010.
    if (at % 16 != 12) Fail(node, "block does not start 4 bytes before a 16-byte boundary");
    if (node->GetSize() < 32 || node->GetSize() % 16 != 0) Fail(node, "size is not a multiple of 16 of at least 32");
    const bool redChild =
        (node->GetLeft() && node->GetLeft()->IsRed()) || (node->GetRight() && node->GetRight()->IsRed());
    if (node->IsRed() && redChild) Fail(node, "red node with a red child");
    int leftHeight = 0;
    int rightHeight = 0;
    const unsigned leftMax = Walk(node->GetLeft(), node, low, at, leftHeight);
    // Recording between the two descents puts the list in address order, which the neighbour test
    // relies on.
    m_report.blocks.push_back({at, node->GetSize()});
    const unsigned rightMax = Walk(node->GetRight(), node, at, high, rightHeight);
    if (node->GetLeftMax() != leftMax) Fail(node, "left subtree maximum is not exact");
    if (node->GetRightMax() != rightMax) Fail(node, "right subtree maximum is not exact");
    if (leftHeight != rightHeight) Fail(node, "black heights differ");
    // A red node adds nothing: with no children it returns 1, a black one returns 2.
    blackHeight = leftHeight + (node->IsRed() ? 0 : 1);
    unsigned largest = node->GetSize();
    if (leftMax > largest) largest = leftMax;
    if (rightMax > largest) largest = rightMax;
    return largest;
  }

  void Fail(const qorFreeNode* node, const char* what) {
    // Later failures often follow from the first, so they must not overwrite it.
    if (!m_report.ok) return;
    m_report.ok = false;
    std::ostringstream text;
    text << "free node at 0x" << std::hex << reinterpret_cast<std::uintptr_t>(node) << ": " << what;
    m_report.problem = text.str();
  }

 private:
  FreeTreeReport& m_report;
};

}  // namespace

FreeTreeReport CheckFreeTree(const qorMemoryAllocator& allocator) {
  FreeTreeReport report;
  TreeWalker walker(report);
  const qorFreeNode* root = allocator.GetRoot();
  const auto start = reinterpret_cast<std::uintptr_t>(&allocator);
  int blackHeight = 0;
  walker.Walk(root, nullptr, start, start + allocator.GetExtent(), blackHeight);
  if (root != nullptr && root->IsRed()) walker.Fail(root, "the root is red");

  // Wider than a block's size, so adding many blocks does not wrap.
  std::uint64_t sum = 0;
  unsigned largest = 0;
  for (std::size_t i = 0; i < report.blocks.size(); ++i) {
    const FreeBlock& block = report.blocks[i];
    sum += block.size;
    if (block.size > largest) largest = block.size;
    // The walk bounds only where a block starts; its end is tested here.
    if (block.address + block.size > start + allocator.GetExtent()) {
      walker.Fail(reinterpret_cast<const qorFreeNode*>(block.address), "runs past the end of the region");
    }
    if (i > 0) {
      const FreeBlock& before = report.blocks[i - 1];
      // Equality fails too: 32 bytes at 0x100C end at 0x102C, and a free block starting there
      // should have been merged.
      if (before.address + before.size >= block.address) {
        walker.Fail(reinterpret_cast<const qorFreeNode*>(block.address), "touches or overlaps the block before it");
      }
    }
  }
  // Written directly, not through Fail, because no single node is to blame.
  if (report.ok && sum != allocator.GetFreeBytes()) {
    report.ok = false;
    std::ostringstream text;
    text << "free bytes " << allocator.GetFreeBytes() << " but the free blocks add up to " << sum;
    report.problem = text.str();
  }
  if (report.ok && allocator.GetPoolLargestFree() != largest) {
    report.ok = false;
    report.problem = "largest free block does not match the tree";
  }
  return report;
}

}  // namespace testsupport
