#include "foundation/support/QOR_MemoryAllocator.h"

#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_FreeNode.h"
#include "platform/ee/EE_Memory.h"

#include <cstddef>
#include <new>

namespace qorMemoryAllocatorImpl {

// Block format: a 4-byte size word in front of every block, 16-byte granularity, 32 bytes at least
// (the free-node overlay needs 29).
constexpr unsigned kSizeWordBytes = 4;
constexpr unsigned kGranularity = 16;
constexpr unsigned kSmallestBlock = 32;
// The first free block's size word sits this far into the region, so its caller address is start + 32.
constexpr unsigned kFirstBlockOffset = 28;
// A region must hold the record, the smallest block and the 4 unused bytes at its end.
constexpr unsigned kSmallestRegion = 64;
// Requests above this would overflow the rounding; they get a block size no free block reaches.
constexpr unsigned kLargestRequest = 0xFFFFFFFFu - kSizeWordBytes - (kGranularity - 1);
constexpr unsigned kUnreachableBlock = 0xFFFFFFF0u;

inline std::uint8_t* Bytes(void* pointer) {
  return static_cast<std::uint8_t*>(pointer);
}

inline std::uint32_t& SizeWordOf(void* block) {
  return *reinterpret_cast<std::uint32_t*>(block);
}

}  // namespace qorMemoryAllocatorImpl

qorMemoryAllocator* qorMemoryAllocator::s_pool = nullptr;

qorMemoryAllocator* qorMemoryAllocator::CreateInstance(void* memory, unsigned size) {
  using namespace qorMemoryAllocatorImpl;
  static_assert(sizeof(qorMemoryAllocator) <= kFirstBlockOffset, "the record must fit before the first block");

  const auto address = reinterpret_cast<std::uintptr_t>(memory);
  const unsigned skip = static_cast<unsigned>((kGranularity - (address % kGranularity)) % kGranularity);
  const unsigned length = size > skip ? (size - skip) & ~(kGranularity - 1) : 0;
  if (length < kSmallestRegion) qorFatalErrorMinimal();
  std::uint8_t* start = Bytes(memory) + skip;
  // Links inside the region are 32-bit: the whole region must be addressable that way.
  platform::ee::BusAddress(start + length - 1);

  auto* allocator = new (start) qorMemoryAllocator;
  allocator->m_allocateHigh = 0;
  allocator->m_extent = length - kSizeWordBytes;
  allocator->m_freeBytes = length - kSmallestBlock;
  qorFreeNode* first = qorFreeNode::Create(start + kFirstBlockOffset, allocator->m_freeBytes);
  allocator->SetRoot(qorFreeNode::insert(nullptr, first));
  if (s_pool == nullptr) s_pool = allocator;
  return allocator;
}

void qorMemoryAllocator::DeleteInstance(qorMemoryAllocator* allocator) {
  if (s_pool == allocator) s_pool = nullptr;
}

unsigned qorMemoryAllocator::BlockSizeFor(unsigned size) {
  using namespace qorMemoryAllocatorImpl;
  if (size > kLargestRequest) return kUnreachableBlock;
  const unsigned block = (size + kSizeWordBytes + kGranularity - 1) & ~(kGranularity - 1);
  return block < kSmallestBlock ? kSmallestBlock : block;
}

// The region was checked to lie below 4 GiB when the allocator was made, so the root's bus address is
// its pointer's value.
qorFreeNode* qorMemoryAllocator::GetRoot() const {
  return reinterpret_cast<qorFreeNode*>(static_cast<std::uintptr_t>(m_root));
}

void qorMemoryAllocator::SetRoot(qorFreeNode* root) {
  m_root = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(root));
}

void* qorMemoryAllocator::Allocate(unsigned size) {
  using namespace qorMemoryAllocatorImpl;
  if (m_allocateHigh) return AllocateHigh(size);

  const unsigned block = BlockSizeFor(size);
  qorFreeNode* root = GetRoot();
  if (root == nullptr || root->GetSubtreeMax() < block) return nullptr;

  // Lowest address first: the left side when it can hold the block, else this node, else the right side.
  qorFreeNode* node = root;
  for (;;) {
    node->PrefetchChildren();
    const bool leftFits = node->GetLeftMax() >= block;
    if (!leftFits && node->GetSize() >= block) break;
    node = node->GetChild(leftFits ? qorFreeNode::kLeft : qorFreeNode::kRight);
  }

  unsigned taken = block;
  if (node->GetSize() - block < kSmallestBlock) {
    // The rest would be too small to stand as a free block: it goes with the handed-out one.
    taken = node->GetSize();
    root = qorFreeNode::remove(root, node);
  } else {
    root = qorFreeNode::split(root, node, block);
  }
  SetRoot(root);
  m_freeBytes -= taken;
  SizeWordOf(node) = taken;
  return Bytes(node) + kSizeWordBytes;
}

void* qorMemoryAllocator::AllocateHigh(unsigned size) {
  using namespace qorMemoryAllocatorImpl;
  const unsigned block = BlockSizeFor(size);
  qorFreeNode* root = GetRoot();
  if (root == nullptr || root->GetSubtreeMax() < block) return nullptr;

  qorFreeNode* node = root;
  for (;;) {
    node->PrefetchChildren();
    const bool rightFits = node->GetRightMax() >= block;
    if (!rightFits && node->GetSize() >= block) break;
    node = node->GetChild(rightFits ? qorFreeNode::kRight : qorFreeNode::kLeft);
  }

  const unsigned remainder = node->GetSize() - block;
  std::uint8_t* handedOut;
  unsigned taken = block;
  if (remainder < kSmallestBlock) {
    taken = node->GetSize();
    root = qorFreeNode::remove(root, node);
    handedOut = Bytes(node);
  } else {
    // The node keeps the low part and stays where it is in the tree.
    node->SetSize(remainder);
    node->fixMaxSize();
    handedOut = Bytes(node) + remainder;
  }
  SetRoot(root);
  m_freeBytes -= taken;
  SizeWordOf(handedOut) = taken;
  return handedOut + kSizeWordBytes;
}

void qorMemoryAllocator::Deallocate(void* pointer) {
  using namespace qorMemoryAllocatorImpl;
  if (pointer == nullptr) return;
  std::uint8_t* block = Bytes(pointer) - kSizeWordBytes;
  const unsigned size = SizeWordOf(block);
  m_freeBytes += size;
  qorFreeNode* node = qorFreeNode::Create(block, size);
  qorFreeNode* root = qorFreeNode::insert(GetRoot(), node);
  SetRoot(root);
}

bool qorMemoryAllocator::ContainsBlock(const void* pointer) const {
  const auto at = reinterpret_cast<std::uintptr_t>(pointer);
  const auto start = reinterpret_cast<std::uintptr_t>(this);
  return start <= at && at < start + m_extent;
}

unsigned qorMemoryAllocator::GetPoolLargestFree() const {
  qorFreeNode* root = GetRoot();
  return root != nullptr ? root->GetSubtreeMax() : 0u;
}

unsigned qorMemoryAllocator::GetTotalFree() {
  return s_pool != nullptr ? s_pool->m_freeBytes : 0u;
}

unsigned qorMemoryAllocator::GetLargestFree() {
  return s_pool != nullptr ? s_pool->GetPoolLargestFree() : 0u;
}
