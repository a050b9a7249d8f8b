#include "game/actors/pools/GM_ActorPoolBase.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "foundation/util/UT_MemoryProfile.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/actors/pools/GM_ActorPoolManager.h"
#include "game/flow/executor/GM_Game.h"

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <thread>

namespace gmActorPoolBaseImpl {

// The head of a private block, at its first 16-byte-aligned address: the count of live pieces, the block's
// length, and the next live block.
struct BlockHead {
  std::int32_t subBlockCount;
  std::int32_t length;
  BlockHead* next;
};
static_assert(sizeof(BlockHead) == 16);

constexpr unsigned c_poolsOutsideBlocks = qorMemoryPool_ScratchPad | qorMemoryPool_RealTime | qorMemoryPool_DmaTransfer;

// The block being filled.
char* s_basePtr = nullptr;
int s_offset = 0;
int s_blockLength = 0;
std::int32_t* s_subBlockCount = nullptr;
const gmActorPoolBase* s_fillingPool = nullptr;
std::thread::id s_fillingThread;
qorAllocateCallback s_qorAllocate = nullptr;
// Bytes of the build in progress that did not fit in its block and went to the ordinary heap instead.
int s_spilled = 0;

// Every live block; while there is one the deallocation hook stays installed, so that a piece of a block freed
// during play only drops its block's counter.
BlockHead* s_liveBlocks = nullptr;
int s_liveBlockCount = 0;
int s_retiredBlockCount = 0;
qorDeallocateCallback s_qorDeallocate = nullptr;
bool s_deallocateInstalled = false;
std::mutex s_blockListLock;

BlockHead* HeadOf(void* block) {
  const auto raw = reinterpret_cast<std::uintptr_t>(block);
  return reinterpret_cast<BlockHead*>((raw + 15) & ~static_cast<std::uintptr_t>(15));
}

char* DataStart(BlockHead* head) {
  return reinterpret_cast<char*>(head) + sizeof(BlockHead);
}

void* AllocateMemory(unsigned size);

// A build that outgrows its block (a later instance needing more than the one measured, something outside
// the actor growing while it is built) takes the rest from the ordinary heap: the actor is whole, its pieces
// outside the block are freed through the ordinary hook, and the bytes count towards the next block's length.
// Said once per build, naming the pool, so that a type whose cost drifts shows in the output.
void* Spill(unsigned size) {
  const unsigned rounded = (size + 15u) & ~15u;
  if (s_spilled == 0)
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "[gmActorPoolBase] pool \"%s\": a request of %u bytes does not fit in its block of %d bytes (%d used); "
        "the build goes on in the heap and the next block is made larger\n",
        s_fillingPool != nullptr ? s_fillingPool->GetName().c_str() : "?", size, s_blockLength, s_offset));
  const int room = 0x7FFFFFFF - s_offset - s_spilled;
  s_spilled += rounded < size || rounded > static_cast<unsigned>(room) ? room : static_cast<int>(rounded);
  return s_qorAllocate(size);
}

void* AllocateMemory(unsigned size) {
  if (std::this_thread::get_id() != s_fillingThread ||
      (static_cast<unsigned>(qorMemoryManager::GetAllocationPools()) & c_poolsOutsideBlocks) != 0) {
    return s_qorAllocate(size);
  }
  const unsigned rounded = (size + 15u) & ~15u;
  if (s_offset >= s_blockLength || rounded < size ||
      static_cast<unsigned>(s_blockLength - s_offset) < rounded) {
    return Spill(size);
  }
  {
    std::lock_guard<std::mutex> lock(s_blockListLock);
    ++*s_subBlockCount;
  }
  void* result = s_basePtr + s_offset;
  s_offset += static_cast<int>(rounded);
  return result;
}

void DeallocateMemory(void* pointer) {
  if (pointer == nullptr) return;
  // Any thread may free a piece of a block (a thread started while an actor was built frees its own start-up
  // record); the list of blocks changes on the game thread only, under the same lock.
  std::unique_lock<std::mutex> lock(s_blockListLock);
  const char* p = static_cast<const char*>(pointer);
  for (BlockHead* head = s_liveBlocks; head != nullptr; head = head->next) {
    char* data = DataStart(head);
    if (p < data || p >= data + head->length) continue;
    --head->subBlockCount;
    return;
  }
  lock.unlock();
  s_qorDeallocate(pointer);
}

void InstallDeallocate() {
  if (s_deallocateInstalled) return;
  s_qorDeallocate = qorSetDeallocateCallback(DeallocateMemory);
  s_deallocateInstalled = true;
}

void RemoveDeallocateIfIdle() {
  if (!s_deallocateInstalled || s_liveBlocks != nullptr) return;
  // Only our own hook is taken off: one installed above it keeps ours as its previous.
  qorDeallocateCallback current = qorSetDeallocateCallback(s_qorDeallocate);
  if (current != DeallocateMemory) qorSetDeallocateCallback(current);
  s_deallocateInstalled = false;
}

}  // namespace gmActorPoolBaseImpl

using namespace gmActorPoolBaseImpl;

gmActorPoolBase::gmActorPoolBase(const qorString& name) : m_name(name) {}

gmActorPoolBase::~gmActorPoolBase() {
  ReleaseAllActors();
  delete[] m_items;
  delete[] m_charged;
}

int gmActorPoolBase::GetLiveBlockCount() {
  return s_liveBlockCount;
}

int gmActorPoolBase::GetRetiredBlockCount() {
  return s_retiredBlockCount;
}

void gmActorPoolBase::MakePool(int size) {
  ReleaseAllActors();
  delete[] m_items;
  delete[] m_charged;
  m_items = nullptr;
  m_charged = nullptr;
  m_size = size > 0 ? size : 0;
  if (m_permanentsSet)
    m_permanentCount = m_permanentCount < m_size ? m_permanentCount : m_size;
  else
    m_permanentCount = m_size >= 2 ? 1 : m_size;
  if (m_permanentCount < 0) m_permanentCount = 0;
  if (m_size > 0) {
    m_items = new gmPoolItem[static_cast<std::size_t>(m_size)];
    m_charged = new int[static_cast<std::size_t>(m_size)]();
    for (int i = 0; i < m_size; ++i) m_items[i].owner = this;
  }
  AllocatePermanentActors();
}

void gmActorPoolBase::AllocatePermanentActors() {
  if (m_size <= 0) return;
  const bool suspended = IsSuspendedPool();
  const int savedDamageEvents = gmActorBase_MaxDamageEvents;
  const int savedControllerArraySize = g_quillon_animationControllerArraySize;
  if (suspended) {
    gmActorBase_MaxDamageEvents = 0;
    g_quillon_animationControllerArraySize = 1;
  }

  char profileName[160];
  std::snprintf(profileName, sizeof profileName, "ActorPool_MemoryInstanceCost_First(%s)", m_name.c_str());
  utMemoryProfile profile;
  profile.BeginProfile(profileName);
  if (m_items[0].actor == nullptr) {
    const bool savedCompile = gmActorBase::s_compileStateBlocks;
    gmActorBase::CompileStateBlocks(true);
    m_items[0].actor = CreateActor();
    m_items[0].actor->Startup();
    gmActorBase::CompileStateBlocks(savedCompile);
  }
  m_items[0].state = gmPoolItem::c_free;
  m_firstInstanceCost = static_cast<int>(profile.EndProfile(false) * 1048576.0f);

  if (m_size >= 2 && m_items[1].actor == nullptr) {
    m_instanceCost = -1;
    const int reached = BuildInBlock(1, c_defaultBlockLength);
    m_instanceCost = reached;
    Charge(1, reached);
    m_items[1].state = gmPoolItem::c_free;
  }

  if (m_permanentCount == 0) {
    DestroyActor(0);
    if (m_size >= 2) DestroyActor(1);
  } else {
    if (m_size >= 2) DestroyActor(1);
    for (int i = 1; i < m_permanentCount; ++i) {
      const int reached = BuildInBlock(i, m_instanceCost);
      // Each block is the largest cost measured so far, so a later build never meets a smaller block.
      if (reached > m_instanceCost) m_instanceCost = reached;
      Charge(i, m_instanceCost);
      m_items[i].state = gmPoolItem::c_free;
    }
  }

  if (suspended) {
    gmActorBase_MaxDamageEvents = savedDamageEvents;
    g_quillon_animationControllerArraySize = savedControllerArraySize;
  }
}

int gmActorPoolBase::BuildInBlock(int slot, int cost) {
  if (cost < 0) cost = c_defaultBlockLength;
  const int length = (cost + 15) & ~15;
  char* raw = new char[static_cast<std::size_t>(length) + 16];
  BlockHead* head = HeadOf(raw);
  head->subBlockCount = 0;
  head->length = length - static_cast<int>(reinterpret_cast<char*>(head) - raw) - 16;
  {
    std::lock_guard<std::mutex> lock(s_blockListLock);
    head->next = s_liveBlocks;
    s_liveBlocks = head;
    ++s_liveBlockCount;
  }
  InstallDeallocate();

  s_basePtr = raw;
  s_offset = static_cast<int>(reinterpret_cast<char*>(head) - raw) + 16;
  s_blockLength = length;
  s_subBlockCount = &head->subBlockCount;
  s_fillingPool = this;
  s_fillingThread = std::this_thread::get_id();
  s_spilled = 0;
  s_qorAllocate = qorSetAllocateCallback(AllocateMemory);

  m_items[slot].block = raw;
  m_items[slot].actor = CreateActor();
  m_items[slot].actor->Startup();
  m_items[slot].state = gmPoolItem::c_lent;

  qorSetAllocateCallback(s_qorAllocate);
  const int reached = s_offset + s_spilled;
  s_spilled = 0;
  s_basePtr = nullptr;
  s_subBlockCount = nullptr;
  s_fillingPool = nullptr;
  return reached;
}

void gmActorPoolBase::DestroyActor(int slot) {
  gmPoolItem& item = m_items[slot];
  if (item.actor == nullptr) return;
  item.actor->Uninitialise();
  delete item.actor;
  item.actor = nullptr;
  item.state = gmPoolItem::c_free;
  if (item.block != nullptr) {
    BlockHead* head = HeadOf(item.block);
    std::unique_lock<std::mutex> lock(s_blockListLock);
    if (head->subBlockCount == 0) {
      BlockHead** link = &s_liveBlocks;
      while (*link != nullptr && *link != head) link = &(*link)->next;
      if (*link == head) *link = head->next;
      --s_liveBlockCount;
      lock.unlock();
      delete[] static_cast<char*>(item.block);
    } else {
      lock.unlock();
      // Something outside the actor still holds memory in the block: freeing it would leave that pointer
      // dangling. The block stays (its pieces still drop its counter) and is reported once.
      ++s_retiredBlockCount;
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "[gmActorPoolBase] pool \"%s\": %d pieces of a destroyed actor's block are still in use; the block is kept\n",
          m_name.c_str(), static_cast<int>(head->subBlockCount)));
    }
    item.block = nullptr;
    RemoveDeallocateIfIdle();
  }
  if (slot != 0) {
    gmActorPoolManager::AdjustMemoryUsage(-m_charged[slot]);
    m_charged[slot] = 0;
  }
}

void gmActorPoolBase::Charge(int slot, int bytes) {
  m_charged[slot] = bytes;
  gmActorPoolManager::AdjustMemoryUsage(bytes);
}

int gmActorPoolBase::SlotOf(const gmActorBase* actor) const {
  if (actor == nullptr) return -1;
  for (int i = 0; i < m_size; ++i)
    if (m_items[i].actor == actor) return i;
  return -1;
}

gmActorBase* gmActorPoolBase::GetActorFromPool() {
  for (int i = 0; i < m_permanentCount; ++i) {
    if (m_items[i].actor != nullptr && m_items[i].state == gmPoolItem::c_free) {
      m_items[i].state = gmPoolItem::c_lent;
      return m_items[i].actor;
    }
  }
  for (int i = m_permanentCount; i < m_size; ++i) {
    if (m_items[i].actor != nullptr && m_items[i].state != gmPoolItem::c_lent) {
      m_items[i].state = gmPoolItem::c_lent;
      return m_items[i].actor;
    }
  }
  if (!gmActorPoolManager::CanICreateNewActor(this)) return nullptr;
  for (int i = m_permanentCount; i < m_size; ++i) {
    if (m_items[i].actor != nullptr) continue;
    const int reached = BuildInBlock(i, m_instanceCost);
    if (reached > m_instanceCost) m_instanceCost = reached;
    Charge(i, m_instanceCost);
    return m_items[i].actor;
  }
  return nullptr;
}

void gmActorPoolBase::ReturnActorToPool(gmActorBase* actor) {
  const int slot = SlotOf(actor);
  if (slot < 0) return;
  gmPoolItem& item = m_items[slot];
  if (slot < m_permanentCount) {
    item.state = gmPoolItem::c_free;
  } else if (m_instanceCost >= c_keepBuiltBelowCost) {
    DestroyActor(slot);
  } else {
    actor->Uninitialise();
    const gmGame* game = gmGame::GetInstance();
    const int frame = game != nullptr ? game->GetSimulationFrameCounter() : 0;
    // 0 and -1 mean lent and empty: an actor returned in the first frame still counts as built and unlent.
    item.state = frame >= 1 ? frame : 1;
  }
}

int gmActorPoolBase::GetAvailableCount() const {
  int built = 0;
  int lent = 0;
  for (int i = 0; i < m_size; ++i) {
    if (m_items[i].actor == nullptr) continue;
    ++built;
    if (m_items[i].state == gmPoolItem::c_lent) ++lent;
  }
  return built - lent;
}

bool gmActorPoolBase::IsFull() const {
  int lent = 0;
  for (int i = 0; i < m_size; ++i)
    if (m_items[i].actor != nullptr && m_items[i].state == gmPoolItem::c_lent) ++lent;
  return lent == m_size;
}

bool gmActorPoolBase::HasEmptyDynamicSlot() const {
  for (int i = m_permanentCount; i < m_size; ++i)
    if (m_items[i].actor == nullptr) return true;
  return false;
}

void gmActorPoolBase::BuildUnusedDynamicActorList(std::list<gmPoolItem*>& list) {
  for (int i = m_permanentCount; i < m_size; ++i) {
    gmPoolItem* item = &m_items[i];
    if (item->actor == nullptr || item->state == gmPoolItem::c_lent) continue;
    auto at = list.begin();
    while (at != list.end() && (*at)->state <= item->state) ++at;
    list.insert(at, item);
  }
}

void gmActorPoolBase::DeleteDynamicActor(gmActorBase* actor) {
  const int slot = SlotOf(actor);
  if (slot < m_permanentCount) return;
  DestroyActor(slot);
}

void gmActorPoolBase::ReleaseAllActors() {
  for (int i = 0; i < m_size; ++i)
    if (m_items[i].actor != nullptr) DestroyActor(i);
}

int gmActorPool_GetSize(const gmActorPoolBase* pool) {
  return pool != nullptr ? pool->GetSize() : 0;
}
