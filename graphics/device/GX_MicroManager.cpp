/*
 * Manages VU1 micro memory as a linked list of segments, each free or owned by one registered
 * microcode block. Register only records a block; Upload finds it a place, splits the segment and
 * queues the transfer, and Flush frees the place and merges free neighbours. The list stays
 * contiguous and in address order, which splitting and merging both depend on. Sizes are in
 * quadwords but start addresses count 64-bit instructions, hence the factors of 2. The segment
 * nodes come from one static pool shared by all managers.
 */
#include "graphics/device/GX_MicroManager.h"

#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_PS2DisplayList.h"

namespace {

// The transfer of one chunk: DMA tag REF with the chunk's size and source, VIF FLUSHE, VIF MPG.
constexpr std::uint32_t kTagRef = 0x30000000;
constexpr std::uint32_t kVifFlushE = 0x10000000;
constexpr std::uint32_t kVifMpg = 0x4A000000;
// MPG counts 64-bit instructions, two per quadword, in an 8-bit field; 127 quadwords make 254,
// which still fits.
constexpr int kLargestSingleTransfer = 127;  // quadwords (NUM 254)
constexpr int kFirstUniqueID = 143;

// The segment pool: nodes come from the free list first, else the next array entry not yet handed out.
gxMicroManager::gxMicroMem s_pool[gxMicroManager::c_segmentPoolSize];
int s_poolHandedOut = 0;
gxMicroManager::gxMicroMem* s_poolFree = nullptr;
int s_poolInUse = 0;

gxMicroManager::gxMicroMem* TakeNode() {
  gxMicroManager::gxMicroMem* node = nullptr;
  if (s_poolFree != nullptr) {
    node = s_poolFree;
    // The list head must move on before the node is reset below, since the reset overwrites the
    // link.
    s_poolFree = node->next;
  } else if (s_poolHandedOut < gxMicroManager::c_segmentPoolSize) {
    node = &s_pool[s_poolHandedOut++];
  } else {
    qorPlatformOutputDebugString("Micro manager: no segment node left to split micro memory\n");
    qorFatalErrorMinimal();
  }
  *node = gxMicroManager::gxMicroMem{};
  ++s_poolInUse;
  return node;
}

// Reuses next as the free list's link, so the caller must have unlinked the node or saved its next
// first.
void ReturnNode(gxMicroManager::gxMicroMem* node) {
  node->next = s_poolFree;
  s_poolFree = node;
  --s_poolInUse;
}

}  // namespace

bool g_gxPS2_allowMicrocodeBlockFlush = false;
gxMicroManager* vu1MicroManager = nullptr;

gxMicroManager::gxMicroManager()
    : m_segments(TakeNode()),
      m_blocks(nullptr),
      m_ids(new gxMicrocodeBlock*[c_idCount]()),
      m_nextUniqueID(kFirstUniqueID) {
  // One free segment spans all of micro memory at the start.
  m_segments->size = c_microMemoryQuadwords;
}

gxMicroManager::~gxMicroManager() {
  delete[] m_ids;
  while (m_blocks != nullptr) {
    gxMicrocodeBlock* next = m_blocks->next;
    delete m_blocks;
    m_blocks = next;
  }
  while (m_segments != nullptr) {
    gxMicroMem* next = m_segments->next;
    ReturnNode(m_segments);
    m_segments = next;
  }
}

int gxMicroManager::GetSegmentNodesInUse() {
  return s_poolInUse;
}

// An id out of range is a fatal error, while an id in range with nothing registered returns null,
// which each caller handles in its own way.
gxMicroManager::gxMicrocodeBlock* gxMicroManager::CheckedBlock(int id, const char* operation) const {
  if (id < 0 || id >= c_idCount) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("Micro manager: %s of id %d, outside 0-%d\n", operation, id, c_idCount - 1));
    qorFatalErrorMinimal();
  }
  return m_ids[id];
}

const gxMicroManager::gxMicrocodeBlock* gxMicroManager::GetBlock(int id) const {
  return id >= 0 && id < c_idCount ? m_ids[id] : nullptr;
}

// Returns false and changes nothing when the id is taken. The name is kept as a pointer, so the
// string must outlive the block.
bool gxMicroManager::Register(std::uint32_t source, int sizeQW, int id, int priority, const char* name) {
  if (CheckedBlock(id, "Register") != nullptr) return false;
  auto* block = new gxMicrocodeBlock{source, id, sizeQW, priority, m_blocks, nullptr, 0, name};
  m_blocks = block;
  m_ids[id] = block;
  return true;
}

int gxMicroManager::GetIDForEntryPoint(std::uint32_t source) const {
  for (int id = 0; id < c_idCount; ++id) {
    if (m_ids[id] != nullptr && m_ids[id]->source == source) return id;
  }
  return -1;
}

// Counts down without looking at the table, so an id already registered by hand can be handed out,
// and Register then refuses it.
int gxMicroManager::GetUniqueID() {
  return m_nextUniqueID--;
}

int gxMicroManager::Upload(int id) {
  gxMicrocodeBlock* block = CheckedBlock(id, "Upload");
  if (block == nullptr) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("Micro manager: id %d is not registered\n", id));
    qorFatalErrorMinimal();
  }
  return Upload(block);
}

int gxMicroManager::Upload(gxMicrocodeBlock* block) {
  // A resident block costs no transfer; its present address is returned.
  if (block->resident != nullptr) return block->resident->start;
  gxMicroMem* chosen = nullptr;
  for (;;) {
    gxMicroMem* bestFree = nullptr;
    gxMicroMem* bestUsed = nullptr;
    for (gxMicroMem* s = m_segments; s != nullptr; s = s->next) {
      if (s->owner == nullptr) {
        // Best fit: the smallest free segment that is large enough, which keeps larger ones whole
        // for larger blocks.
        if (s->size >= block->size && (bestFree == nullptr || s->size < bestFree->size)) bestFree = s;
      } else if (g_gxPS2_allowMicrocodeBlockFlush) {
        if (s->size >= block->size && (bestUsed == nullptr || s->size < bestUsed->size)) bestUsed = s;
      } else if (bestUsed == nullptr || s->owner->priority < bestUsed->owner->priority ||
                 (s->owner->priority == bestUsed->owner->priority && s->owner->stamp < bestUsed->owner->stamp)) {
        // With flushing disallowed the candidate is the lowest priority, then the lowest stamp,
        // whatever its size.
        bestUsed = s;
      }
    }
    if (bestFree != nullptr) {
      chosen = bestFree;
      break;
    }
    Dump();
    if (g_gxPS2_allowMicrocodeBlockFlush && bestUsed != nullptr) {
      // Saved before the flush, because merging may return this node to the pool.
      const int start = bestUsed->start;
      Flush(bestUsed->owner->id);
      // The flush may have merged the segment into its neighbours: find the free one holding its start.
      for (gxMicroMem* s = m_segments; s != nullptr; s = s->next) {
        if (s->start <= start && start < s->start + 2 * s->size) chosen = s;
      }
      break;
    }
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("Micro manager: no place for \"%s\" (%d quadwords)\n",
                                                                block->name ? block->name : "", block->size));
    qorFatalErrorMinimal();
    if (bestUsed == nullptr) return 0;
    // Reached only if the fatal error call returns: evict the candidate and search again, since
    // each eviction may merge into a space that is large enough.
    Flush(bestUsed->owner->id);
  }
  block->resident = chosen;
  chosen->owner = block;
  // A segment at 100 of 300 quadwords taking a 200-quadword block leaves a free one at 100 + 2 *
  // 200 = 500 with 100 quadwords. An exact fit needs no new node.
  if (chosen->size > block->size) {
    gxMicroMem* rest = TakeNode();
    rest->start = chosen->start + 2 * block->size;
    rest->size = chosen->size - block->size;
    rest->next = chosen->next;
    chosen->next = rest;
    chosen->size = block->size;
  }
  // Rounds up: 300 quadwords go as 127, 127 and 46, to start, start + 254 and start + 508.
  const int chunks = (block->size + kLargestSingleTransfer - 1) / kLargestSingleTransfer;
  std::uint32_t* packet = gxPS2Internal_ReserveQuadwords(chunks);
  int left = block->size;
  std::uint32_t source = block->source;
  int address = chosen->start;
  while (left > 0) {
    const int size = left > kLargestSingleTransfer ? kLargestSingleTransfer : left;
    // The REF tag makes the DMA fetch the microcode from where it lies, so the source must stay
    // unchanged until the transfer has run.
    packet[0] = kTagRef | static_cast<std::uint32_t>(size);
    packet[1] = source;
    // FLUSHE waits for the running VU1 program to end before MPG overwrites micro memory.
    packet[2] = kVifFlushE;
    packet[3] = kVifMpg | (static_cast<std::uint32_t>(2 * size) << 16) | static_cast<std::uint32_t>(address);
    packet += 4;
    left -= size;
    source += static_cast<std::uint32_t>(size) * 16;
    address += 2 * size;
  }
  return chosen->start;
}

// Changes the bookkeeping only and sends nothing to the VU. The block stays registered, so its
// next Upload transfers it again; a registered block that is not resident also returns true.
bool gxMicroManager::Flush(int id) {
  gxMicrocodeBlock* block = CheckedBlock(id, "Flush");
  if (block == nullptr) return false;
  if (block->resident != nullptr) {
    block->resident->owner = nullptr;
    block->resident = nullptr;
  }
  MergeFreeSegments();
  return true;
}

void gxMicroManager::MergeFreeSegments() {
  gxMicroMem* s = m_segments;
  while (s != nullptr && s->next != nullptr) {
    gxMicroMem* follower = s->next;
    if (s->owner == nullptr && follower->owner == nullptr) {
      // Free segments at 0 with 10 quadwords and at 20 with 5 become one of (20 + 10 - 0) / 2 =
      // 15. The loop stays on the grown segment, so a whole run of free ones collapses in a single
      // pass.
      s->size = (follower->start + 2 * follower->size - s->start) / 2;
      s->next = follower->next;
      ReturnNode(follower);
    } else {
      s = follower;
    }
  }
}

void gxMicroManager::Dump() const {
  int largestFree = 0;
  for (const gxMicroMem* s = m_segments; s != nullptr; s = s->next) {
    if (s->owner == nullptr && s->size > largestFree) largestFree = s->size;
  }
  static_cast<void>(largestFree);
}
