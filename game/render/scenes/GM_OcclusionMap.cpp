/*
 * Reads and writes precomputed lists of what each observer cell hides, and applies them to the
 * scene. SerialiseData loads the raw bytes and checks them, RuntimeInitialisation then ties list
 * indices to live scene nodes and ecosystem quadtree nodes, and SetVisible walks an entry's lists
 * to show or hide them. Entries and lists are decoded from the bytes on each use, which relies on
 * the checks made at load. Live maps form a linked list through a shared head, with the newest
 * first.
 */
#include "game/render/scenes/GM_OcclusionMap.h"

#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/render/cameras/GM_ObserverVolumeManager.h"
#include "game/render/scenes/GM_OcclusionNodeMapMarker.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "graphics/scene/GX_Serialise.h"

#include <typeinfo>

gmOcclusionMap* gmOcclusionMap::s_firstInstance = nullptr;
// Supplies the ecosystem quadtree's root. It must be set before RuntimeInitialisation, or the
// ecosystem lists are ignored.
gmOcclusionMap::EcoNode* (*gmOcclusionMap::s_ecoQuadtreeRoot)() = nullptr;

namespace gmOcclusionMapImpl {

gxSceneNodeClassRegistration s_registration(gmOcclusionMap::c_className, typeid(gmOcclusionMap),
                                            &gmOcclusionMapMaker::CreateInstance);

// 16,777,216 bytes; checked before the buffer is allocated, so a damaged size cannot ask for more.
constexpr unsigned int kMaximumDataSize = 1u << 24;
// Cell numbers are 16-bit: more entries could never be named.
constexpr unsigned int kMaximumListCount = 0x10000;
// Scene-node flags a hidden node loses: drawn (0x1) and culled with its subtree (0x2).
constexpr unsigned int kDrawFlag = 0x1;
constexpr unsigned int kSubtreeFlag = 0x2;

// Low byte first, whatever the machine's byte order or the pointer's alignment: the bytes 0x34
// 0x12 give 0x1234.
unsigned int Read16(const std::uint8_t* p) {
  return static_cast<unsigned int>(p[0]) | (static_cast<unsigned int>(p[1]) << 8);
}

unsigned int Read32(const std::uint8_t* p) {
  return Read16(p) | (Read16(p + 2) << 16);
}

// Leaves out the node itself, so the caller adds 1 for the root.
int CountDescendants(const gmOcclusionMap::EcoNode* node) {
  int count = 0;
  for (int quadrant = 0; quadrant < 4; ++quadrant)
    if (const gmOcclusionMap::EcoNode* child = node->GetOcclusionChild(quadrant)) count += 1 + CountDescendants(child);
  return count;
}

}  // namespace gmOcclusionMapImpl

gxSceneNode* gmOcclusionMapMaker::CreateInstance() {
  return new gmOcclusionMap;
}

gmOcclusionMap::gmOcclusionMap() : m_next(s_firstInstance) {
  SetName("OcclusionMap");
  SetBoundingVolume(gxSharedBoundingVolumeZero);
  SetBoundingVolumeTree(gxSharedBoundingVolumeZero);
  s_firstInstance = this;
}

gmOcclusionMap::~gmOcclusionMap() {
  // Walks the links rather than the maps, so removing the head and removing a later map are the
  // same step.
  for (gmOcclusionMap** link = &s_firstInstance; *link != nullptr; link = &(*link)->m_next) {
    if (*link == this) {
      *link = m_next;
      break;
    }
  }
}

// Takes data made in memory. CheckEntries is not run here, so the caller must pass consistent
// lists, and RuntimeInitialisation must run again because both node maps are emptied.
void gmOcclusionMap::Set(std::vector<std::uint8_t> data, unsigned int listCount, std::uint16_t nodeMapSize,
                         std::uint16_t ecoNodeMapSize) {
  m_occlusionData = std::move(data);
  m_listCount = listCount;
  m_nodeMapSize = nodeMapSize;
  m_ecoNodeMapSize = ecoNodeMapSize;
  m_nodeMap.clear();
  m_ecoNodeMap.clear();
}

// Serves both reading and writing, so the order of the calls is the file format.
void gmOcclusionMap::SerialiseData(pkSerialiser& s) {
  using namespace gmOcclusionMapImpl;
  const bool reading = s.Input();
  m_version = gxSerialiseVersion(s, c_version, kVersionAtMost);
  // The observer volumes are stored inside the map's data, so their manager must exist before
  // either direction.
  if (gmObserverVolumeManager::s_instance == nullptr) gmObserverVolumeManager::Startup();
  s.BeginBlock("", nullptr);
  gmObserverVolumeManager::s_instance->Serialise(s);
  s.EndBlock(pkSerialiser::c_defaultComment);
  if (reading) {
    m_fileName = s.FileName();
    m_occlusionData.clear();
    m_nodeMap.clear();
    m_ecoNodeMap.clear();
    m_nodeMapSize = 0;
    // Version 0 data has no ecosystem size, so the value must not survive from an earlier load.
    m_ecoNodeMapSize = 0;
  }
  unsigned int dataSize = static_cast<unsigned int>(m_occlusionData.size());
  gxSerialiseUnsignedInt(s, dataSize, "OcclusionMapSize");
  gxSerialiseUnsignedInt(s, m_listCount, "OcclusionListCount");
  s.TextLabel("NodeMapSize");
  s.Serialise(m_nodeMapSize);
  s.TextNewLine();
  if (m_version >= 1) {
    s.TextLabel("EcoQuadtreeNodeMapSize");
    s.Serialise(m_ecoNodeMapSize);
    s.TextNewLine();
  }
  if (reading) {
    if (!s.Good()) gxInternal_SceneDataFault(s, "the occlusion map's header cannot be read");
    if (dataSize > kMaximumDataSize) gxInternal_SceneDataFault(s, "the occlusion map's data is too large");
    m_occlusionData.assign(dataSize, 0);
  }
  s.BeginBlock("", nullptr);
  if (dataSize > 0) s.BinaryData(m_occlusionData.data(), static_cast<int>(dataSize));
  s.EndBlock(pkSerialiser::c_defaultComment);
  if (reading) {
    if (!s.Good()) gxInternal_SceneDataFault(s, "the occlusion map's data cannot be read");
    // Must pass before any list is used: GetEntry and GetIndex do no range checks of their own.
    CheckEntries(s);
    s.TextNewLine();
  }
  gxSceneNode::SerialiseData(s);
}

// An entry holds a 32-bit list offset at byte 0 and 16-bit counts at bytes 4, 6, 8 and 12; bytes
// 10 and 11 are not read.
gmOcclusionMap::Entry gmOcclusionMap::GetEntry(unsigned int entry) const {
  using namespace gmOcclusionMapImpl;
  const std::uint8_t* p = m_occlusionData.data() + static_cast<std::size_t>(entry) * c_entryBytes;
  return Entry{Read32(p), static_cast<std::uint16_t>(Read16(p + 4)), static_cast<std::uint16_t>(Read16(p + 6)),
               static_cast<std::uint16_t>(Read16(p + 8)), static_cast<std::uint16_t>(Read16(p + 12))};
}

// The position counts 16-bit units from the start of the data, so position 10 reads bytes 20 and
// 21.
std::uint16_t gmOcclusionMap::GetIndex(unsigned int position) const {
  return static_cast<std::uint16_t>(gmOcclusionMapImpl::Read16(m_occlusionData.data() + 2 * std::size_t{position}));
}

void gmOcclusionMap::CheckEntries(pkSerialiser& s) const {
  using namespace gmOcclusionMapImpl;
  if (m_listCount > kMaximumListCount) gxInternal_SceneDataFault(s, "the occlusion map has too many list entries");
  if (static_cast<std::size_t>(m_listCount) * c_entryBytes > m_occlusionData.size())
    gxInternal_SceneDataFault(s, "the occlusion map's entries run past its data");
  for (unsigned int e = 0; e < m_listCount; ++e) {
    const Entry entry = GetEntry(e);
    const std::size_t count = std::size_t{entry.a} + entry.b + entry.c + entry.d;
    const std::size_t first = entry.listOffset;
    // The first test keeps the subtraction in the second from wrapping. With 100 bytes of data and
    // offset 40, 10 indices just fit (20 bytes left), and 11 do not.
    if (2 * first > m_occlusionData.size() || 2 * count > m_occlusionData.size() - 2 * first)
      gxInternal_SceneDataFault(s, "an occlusion list lies outside the map's data");
    std::size_t position = first;
    for (unsigned int i = 0; i < std::size_t{entry.a} + entry.b; ++i, ++position)
      if (GetIndex(static_cast<unsigned int>(position)) >= m_nodeMapSize)
        gxInternal_SceneDataFault(s, "an occlusion node index lies outside the node map");
    for (unsigned int i = 0; i < entry.c; ++i, ++position)
      if (GetIndex(static_cast<unsigned int>(position)) >= m_ecoNodeMapSize)
        gxInternal_SceneDataFault(s, "an occlusion ecosystem index lies outside the ecosystem node map");
    for (unsigned int i = 0; i < entry.d; ++i, ++position)
      if (GetIndex(static_cast<unsigned int>(position)) >= m_listCount)
        gxInternal_SceneDataFault(s, "an occlusion entry index lies outside the list entries");
  }
  // No entry may reach itself through D indices: depth-first with the entries on the path marked.
  enum : std::uint8_t { kUnseen, kOnPath, kDone };
  // If entry 0 includes 1 and 1 includes 0, the walk meets 0 while it is still on the path and
  // faults. Two entries may share a third, which is already done at the second visit.
  std::vector<std::uint8_t> state(m_listCount, kUnseen);
  struct Frame {
    unsigned int entry;
    unsigned int next;
  };
  std::vector<Frame> stack;
  for (unsigned int root = 0; root < m_listCount; ++root) {
    if (state[root] != kUnseen) continue;
    state[root] = kOnPath;
    stack.push_back({root, 0});
    while (!stack.empty()) {
      // This reference is invalid after a push_back, so nothing may use it once a child has been
      // pushed.
      Frame& top = stack.back();
      const Entry entry = GetEntry(top.entry);
      if (top.next == entry.d) {
        state[top.entry] = kDone;
        stack.pop_back();
        continue;
      }
      // The D indices follow the A, B and C ones; the step to the next child happens before any
      // push.
      const unsigned int at = entry.listOffset + entry.a + entry.b + entry.c + top.next++;
      const std::uint16_t child = GetIndex(at);
      if (state[child] == kOnPath) gxInternal_SceneDataFault(s, "an occlusion entry includes itself");
      if (state[child] == kUnseen) {
        state[child] = kOnPath;
        stack.push_back({child, 0});
      }
    }
  }
}

void gmOcclusionMap::Fault(const char* check) const {
  qorFatalBadData(m_fileName.empty() ? "<memory>" : m_fileName.c_str(), 0, check);
}

// Returns false when a marker has no parent or its subtree's size differs from the stored count.
// Slots filled up to then stay filled.
bool gmOcclusionMap::RuntimeInitialisation() {
  m_ecoNodesIgnored = false;
  for (gmOcclusionNodeMapMarker* marker = gmOcclusionNodeMapMarker::GetFirstInstance(); marker != nullptr;
       marker = marker->GetNextInstance()) {
    if (m_nodeMap.empty()) m_nodeMap.assign(m_nodeMapSize, nullptr);
    // Widened so that the sum of offset and count cannot overflow in the range test.
    const long long offset = marker->GetNodeMapOffset();
    const long long count = marker->GetNodeCount();
    if (offset < 0 || count < 0 || offset + count > m_nodeMapSize)
      Fault("an occlusion marker's range lies outside the node map");
    const gxSceneNode* parent = marker->GetParent();
    if (parent == nullptr) return false;
    long long visited = 0;
    for (gxSceneNode* node = const_cast<gxSceneNode*>(parent); node != nullptr;
         node = gxSceneUtil::GetNextInTreeTraversal(parent, node, false)) {
      // With offset 10 and count 3 the parent takes slot 10 and the next two nodes 11 and 12. A
      // fourth node is counted but not stored, so it cannot overwrite another marker's range.
      if (visited < count) m_nodeMap[static_cast<std::size_t>(offset + visited)] = node;
      ++visited;
    }
    if (visited != count) return false;
  }
  if (m_version >= 1 && m_ecoNodeMapSize > 0) {
    EcoNode* root = s_ecoQuadtreeRoot != nullptr ? s_ecoQuadtreeRoot() : nullptr;
    // The sizes must match exactly, since in a different tree the stored indices would name the
    // wrong nodes.
    if (root == nullptr || 1 + gmOcclusionMapImpl::CountDescendants(root) != m_ecoNodeMapSize)
      m_ecoNodesIgnored = true;
    else
      AddEcoQuadtreeToNodeMap(root, 0);
  }
  return true;
}

// Numbers the tree parent first and returns the size of the subtree. If the root is 0 and its
// first child's subtree has 3 nodes, these take 1 to 3 and the second child gets 0 + 1 + 3 = 4.
int gmOcclusionMap::AddEcoQuadtreeToNodeMap(EcoNode* node, int index) {
  if (m_ecoNodeMap.empty()) m_ecoNodeMap.assign(m_ecoNodeMapSize, nullptr);
  if (index >= 0 && index < static_cast<int>(m_ecoNodeMap.size())) m_ecoNodeMap[static_cast<std::size_t>(index)] = node;
  int added = 0;
  for (int quadrant = 0; quadrant < 4; ++quadrant)
    if (EcoNode* child = node->GetOcclusionChild(quadrant)) added += AddEcoQuadtreeToNodeMap(child, index + 1 + added);
  return 1 + added;
}

// Null also for a slot that no marker filled; Apply skips such nodes.
gxSceneNode* gmOcclusionMap::GetMappedNode(int index) const {
  return index >= 0 && index < static_cast<int>(m_nodeMap.size()) ? m_nodeMap[static_cast<std::size_t>(index)]
                                                                  : nullptr;
}

void gmOcclusionMap::SetVisible(std::uint16_t entry, bool visible) {
  if (visible)
    SetVisible_True(entry);
  else
    SetVisible_False(entry);
}

void gmOcclusionMap::SetVisible_True(std::uint16_t entry) {
  Apply(entry, true);
}

void gmOcclusionMap::SetVisible_False(std::uint16_t entry) {
  Apply(entry, false);
}

// Walks the entry's four lists, which lie one after another, with a single running position.
// Showing sets the bits without regard to their earlier state, so a node hidden for another reason
// is shown too.
void gmOcclusionMap::Apply(std::uint16_t e, bool visible) {
  using namespace gmOcclusionMapImpl;
  // A cell without an entry of its own hides nothing.
  if (e >= m_listCount) return;
  const Entry entry = GetEntry(e);
  unsigned int position = entry.listOffset;
  const auto change = [visible](gxSceneNode* node, unsigned int bits) {
    if (node == nullptr) return;
    node->SetFlags(visible ? (node->GetFlags() | bits) : (node->GetFlags() & ~bits));
  };
  for (unsigned int i = 0; i < entry.a; ++i) change(GetMappedNode(GetIndex(position++)), kDrawFlag | kSubtreeFlag);
  // Only the draw flag changes for these nodes, so their subtree flag is left as it was.
  for (unsigned int i = 0; i < entry.b; ++i) change(GetMappedNode(GetIndex(position++)), kDrawFlag);
  for (unsigned int i = 0; i < entry.c; ++i) {
    const std::uint16_t index = GetIndex(position++);
    if (!m_ecoNodesIgnored && index < m_ecoNodeMap.size() && m_ecoNodeMap[index] != nullptr)
      m_ecoNodeMap[index]->SetOcclusionVisible(visible);
  }
  // D indices name other entries, whose lists are applied in full. The recursion ends because
  // CheckEntries refuses cycles.
  for (unsigned int i = 0; i < entry.d; ++i) Apply(GetIndex(position++), visible);
}
