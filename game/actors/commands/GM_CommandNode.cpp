/*
 * Builds one node of the route graph from its database object, and answers searches over that
 * graph. Construction and linking are separate steps: the constructor reads the node's own fields,
 * and Startup turns link ids into pointers, which works only once the other nodes exist. The link
 * pointers do not own their nodes. The two distance searches work together, one picking a link and
 * the other exploring recursively behind it.
 */
#include "game/actors/commands/GM_CommandNode.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/commands/GM_CommandNodeSystem.h"
#include "game/actors/GM_CreatureDB.h"
#include "game/actors/GM_CreatureDataField.h"
#include "game/actors/commands/GM_ScriptRoutines.h"

#include <string>

gmCommandNode::gmCommandNode(const dbObject& object)
    : m_hintBits(0),
      m_allocatedTo(nullptr),
      m_id(object.GetId()),
      m_position(gmGetBrindleData(object, gmCreatureDB::c_positionName.c_str(), mlVector3DZero)),
      m_orientation(gmGetBrindleData(object, gmCreatureDB::c_orientationName.c_str(), mlQuaternionIdentity)),
      m_linkCount(0),
      m_reservedForBunker(gmGetBrindleData(object, gmCreatureDB::c_reservedForBunker.c_str(), false)) {
  dbData* hint = gmCreatureDataField::Find(object, gmCreatureDB::c_hintName, dbDataType_Enum);
  if (hint == nullptr) gmCreatureDataField::Fail(object, gmCreatureDB::c_hintName, "a command node needs a hint");
  const int value = hint->GetDataEnum();
  // The range check comes before the shift, because shifting a 32-bit value by a negative count or
  // by 32 and more is undefined. Hint 3 becomes mask 8.
  if (value < 0 || value > 31) {
    gmCreatureDataField::Fail(object, gmCreatureDB::c_hintName,
                              ("hint " + std::to_string(value) + " is outside 0 to 31").c_str());
  }
  m_hintBits = 1u << value;
}

gmCommandNode::~gmCommandNode() = default;

void gmCommandNode::Startup(const dbObject& object) {
  m_linkCount = 0;
  m_links.reset();
  dbData* links = gmCreatureDataField::Find(object, gmCreatureDB::c_linksName, dbDataType_LinkArray);
  if (links == nullptr) return;
  const int count = links->GetDataCountN();
  // An empty link list still allocates one slot, which GetLinkN never hands out because the count
  // stays 0.
  m_links = std::make_unique<gmCommandNode*[]>(count > 0 ? count : 1);
  for (int i = 0; i < count; ++i) {
    const dbObject* linked = links->GetDataLinkN(i);
    gmCommandNode* node = linked != nullptr ? gmCommandNodeSystem::FindNode(linked->GetId()) : nullptr;
    if (node == nullptr) {
      const std::string what = "link " + std::to_string(i) + " is not a command node" +
                               (linked != nullptr ? " (object " + std::to_string(linked->GetId()) + " \"" +
                                                        linked->GetTypeName().c_str() + "\")"
                                                  : " (empty)");
      gmCreatureDataField::Fail(object, gmCreatureDB::c_linksName, what.c_str());
    }
    m_links[i] = node;
  }
  // The count is set last, so it stays 0 until each slot below it holds a node.
  m_linkCount = count;
}

gmCommandNode* gmCommandNode::GetLinkN(int i) const {
  if (i < 0 || i >= m_linkCount) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmCommandNode: link %d of node %d, which has %d links\n", i, static_cast<int>(m_id), m_linkCount));
    qorFatalErrorMinimal();
  }
  return m_links[i];
}

void gmCommandNode::Allocate(gmCreatureBase* creature, gmCommandNode* previous) {
  // The previous node is freed only if this creature still holds it, so a claim made since by
  // another creature survives. Clearing before assigning also keeps the claim when both nodes are
  // the same.
  if (previous != nullptr && previous->m_allocatedTo == creature) previous->m_allocatedTo = nullptr;
  m_allocatedTo = creature;
}

void gmCommandNode::Release(gmCreatureBase* creature) {
  if (m_allocatedTo == creature) m_allocatedTo = nullptr;
}

// Searches depth first. The visited set is shared by the whole recursion, so loops in the graph
// end and maxNodes limits the total number of nodes, not the depth. A negative result means no
// match, which no squared distance can be mistaken for.
float gmCommandNode::GetBestDistanceSquaredToPosition(const mlVector3D& position, std::uint32_t mask,
                                                      std::set<std::int32_t>& visited, int maxNodes) const {
  float best = -1.0f;
  visited.insert(m_id);
  for (int i = 0; i < m_linkCount && static_cast<int>(visited.size()) < maxNodes; ++i) {
    const gmCommandNode* link = m_links[i];
    if (visited.count(link->m_id) != 0) continue;
    const float reach = link->GetBestDistanceSquaredToPosition(position, mask, visited, maxNodes);
    if (reach >= 0.0f && (best < 0.0f || reach < best)) best = reach;
  }
  // A node has a single hint bit, so a mask with two bits set matches no node here, whereas
  // HasHintType accepts either bit.
  if ((m_hintBits & mask) == mask) {
    const float d = gmScriptRoutines::DistPointsSquared(position, m_position);
    if (best < 0.0f || d < best) best = d;
  }
  return best;
}

gmCommandNode* gmCommandNode::GetLinkWithClosestChild(const mlVector3D& position, std::uint32_t mask) const {
  constexpr int kReach = 5;
  gmCommandNode* bestLink = nullptr;
  float best = -1.0f;
  for (int i = 0; i < m_linkCount; ++i) {
    // Each link gets a fresh set, so nodes explored behind one link do not use up the five allowed
    // to the next.
    std::set<std::int32_t> visited;
    const float reach = m_links[i]->GetBestDistanceSquaredToPosition(position, mask, visited, kReach);
    if (reach >= 0.0f && (best < 0.0f || reach < best)) {
      best = reach;
      bestLink = m_links[i];
    }
  }
  return bestLink;
}
