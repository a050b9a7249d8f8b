/*
 * Copies the database's boss nodes into one heap-held list and searches it in order. A caller
 * steps through the matches by handing back the node it last got, which is found again by its
 * address, so a copy of a node will not do.
 */
#include "game/ai/goals/GM_BossNodeManager.h"

#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "game/actors/GM_Positionable.h"

std::vector<gmBossNode>* gmBossNodeManager::s_nodes = nullptr;

void gmBossNodeManager::Startup(dbDatabase* database) {
  // A second Startup without a Shutdown keeps the old list and ignores the new database.
  if (s_nodes != nullptr) return;
  s_nodes = new std::vector<gmBossNode>;
  if (database == nullptr) return;
  for (dbObject* object = database->GetFirstObjectNI(); object != nullptr; object = database->GetNextObjectNI(object))
    if (object->GetTypeName() == c_objectType) s_nodes->emplace_back(object);
}

void gmBossNodeManager::Shutdown() {
  delete s_nodes;
  s_nodes = nullptr;
}

void gmBossNodeManager::Update(float) {
  // The nodes are walked each frame; nothing about them changes.
}

gmBossNode* gmBossNodeManager::GetNextBossNodeWithinRange(const gmPositionable* who, gmBossNodeType type,
                                                          const gmBossNode* after) {
  if (s_nodes == nullptr) return nullptr;
  std::size_t start = 0;
  if (after != nullptr) {
    std::size_t i = 0;
    while (i < s_nodes->size() && &(*s_nodes)[i] != after) ++i;
    if (i == s_nodes->size()) return nullptr;
    start = i + 1;
  }
  for (std::size_t i = start; i < s_nodes->size(); ++i) {
    gmBossNode& node = (*s_nodes)[i];
    if (node.m_type != type) continue;
    // Squares are compared and the edge counts as inside: with radius 5, an offset of (3, 4, 0)
    // gives 25 <= 25.
    if (who == nullptr || (who->GetPosition() - node.m_position).MagnitudeSquared() <= node.m_radius * node.m_radius)
      return &node;
  }
  return nullptr;
}

gmBossNode* gmBossNodeManager::GetNextBossNode(gmBossNodeType type, const gmBossNode* after) {
  return GetNextBossNodeWithinRange(nullptr, type, after);
}
