/*
 * Places child objects inside one range of video memory, relative to a neighbour. AllocateRange
 * only computes a range; the child stores it, and later allocations read it back from the child
 * list. That list is kept in order of creation, which decides the default neighbour. Partitions
 * are objects themselves, so they nest, and a trace walks the whole tree.
 */
#include "graphics/device/GX_VideoMemoryPartition.h"

#include <algorithm>

namespace {

constexpr int kVideoMemoryBytes = 4194304;
constexpr int kPartitionBlockBytes = 256;
constexpr int kPageBytes = 8192;
constexpr unsigned kPageAlignedFlags = 1 | 2;
constexpr std::size_t kReservedChildren = 32;

int AlignUp(int x, int a) {
  // Rounds up to a multiple of a: for x = 300 and a = 256 it is 555 - 43 = 512, while 512 stays
  // 512.
  return x + (a - 1) - ((x + a - 1) % a);
}

int AlignDown(int x, int a) {
  return x - (x % a);
}

}  // namespace

gxVideoMemoryPartition::gxVideoMemoryPartition(gxVideoMemoryPartition* parent)
    : gxVideoMemoryObject(parent), m_layoutHandler(nullptr) {
  m_children.reserve(kReservedChildren);
  // A nested partition starts with its parent's whole range, the root with all of video memory.
  SetMemoryRange(parent ? parent->GetMemoryRange() : gxVideoMemoryRange{0, kVideoMemoryBytes});
}

// The partition owns its children, which must come from new. Each child's destructor calls
// RemoveChild, and that is what shortens the list and ends the loop.
gxVideoMemoryPartition::~gxVideoMemoryPartition() {
  while (!m_children.empty()) delete m_children.front();
}

const char* gxVideoMemoryPartition::GetTypeName() const {
  return "Partition";
}

void gxVideoMemoryPartition::AddChild(gxVideoMemoryObject* child) {
  m_children.push_back(child);
}

void gxVideoMemoryPartition::RemoveChild(gxVideoMemoryObject* child) {
  const auto it = std::find(m_children.begin(), m_children.end(), child);
  if (it != m_children.end()) m_children.erase(it);
}

gxVideoMemoryRange gxVideoMemoryPartition::AllocateRange(int size, const gxVideoObjectAllocationContext& context) {
  gxVideoMemoryObject* reference = context.reference;
  // Without a reference, the most recently added child that has a non-empty range and is not fixed
  // serves as the neighbour.
  if (reference == nullptr) {
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
      const gxVideoMemoryRange& r = (*it)->GetMemoryRange();
      if (r.end - r.start > 0 && !(*it)->IsFixed()) {
        reference = *it;
        break;
      }
    }
  }
  const int a = (context.flags & kPageAlignedFlags) ? kPageBytes : kPartitionBlockBytes;
  const int alignedSize = AlignUp(size, a);
  const gxVideoMemoryRange& own = GetMemoryRange();
  const gxVideoMemoryRange r = reference ? reference->GetMemoryRange() : own;
  // With no neighbour at all the requested placement is ignored and the range goes at the
  // partition's start.
  const int placement = reference ? context.placement : gxVideoObjectPlacement_PlaceAtStart;
  gxVideoMemoryRange result{0, 0};
  switch (placement) {
    case gxVideoObjectPlacement_PlaceAtEnd:
      result.end = AlignDown(r.end, a);
      result.start = result.end - alignedSize;
      break;
    case gxVideoObjectPlacement_PlaceBefore:
      result.end = AlignDown(r.start, a);
      result.start = result.end - alignedSize;
      break;
    // Example with 256-byte blocks: a neighbour ending at 300 and a size of 1000 give start 512
    // and end 512 + 1024 = 1536.
    case gxVideoObjectPlacement_PlaceAfter:
      result.start = AlignUp(r.end, a);
      result.end = result.start + alignedSize;
      break;
    default:
      result.start = AlignUp(r.start, a);
      result.end = result.start + alignedSize;
      break;
  }
  if (result.start >= own.start && result.end <= own.end) return result;
  Trace();
  // A range that does not fit is traced and clipped to the partition, so the caller can get fewer
  // bytes than it asked for.
  return {std::max(result.start, own.start), std::min(result.end, own.end)};
}

gxVideoMemoryRange gxVideoMemoryPartition::GetMemoryRangeUsed() const {
  const gxVideoMemoryRange& own = GetMemoryRange();
  if (m_children.empty()) return {own.start, own.start};
  // Starts inside out, so the first child's bounds replace both ends.
  gxVideoMemoryRange used{own.end, own.start};
  for (const gxVideoMemoryObject* child : m_children) {
    used.start = std::min(used.start, child->GetMemoryRange().start);
    used.end = std::max(used.end, child->GetMemoryRange().end);
  }
  return used;
}

void gxVideoMemoryPartition::ShrinkToFit() {
  SetMemoryRange(GetMemoryRangeUsed());
}

void gxVideoMemoryPartition::Trace() {
  gxVideoMemoryObject::Trace();
  std::vector<gxVideoMemoryObject*> sorted = m_children;
  // Sorts a copy, because AllocateRange depends on the creation order of m_children.
  std::stable_sort(sorted.begin(), sorted.end(), VideoObjectPreceedsInMemory);
  for (gxVideoMemoryObject* child : sorted) child->Trace();
}

bool VideoObjectPreceedsInMemory(gxVideoMemoryObject* a, gxVideoMemoryObject* b) {
  return a->GetMemoryRange().start < b->GetMemoryRange().start;
}
