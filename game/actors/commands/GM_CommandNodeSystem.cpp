/*
 * Owns the level's command nodes through one static list, which is null while the system is
 * stopped. Startup fills the list in two passes, creating the nodes and then linking them, and the
 * queries scan it in database order. Queries made while stopped find nothing instead of failing.
 */
#include "game/actors/commands/GM_CommandNodeSystem.h"

#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "game/actors/commands/GM_CommandNode.h"
#include "game/actors/GM_CreatureDB.h"
#include "game/actors/commands/GM_ScriptRoutines.h"

std::vector<gmCommandNode*>* gmCommandNodeSystem::s_nodes = nullptr;

void gmCommandNodeSystem::Startup(const dbDatabase& database) {
  if (s_nodes != nullptr) return;
  // The list is published before the nodes are linked, because gmCommandNode::Startup looks up its
  // targets through FindNode, which reads this pointer.
  s_nodes = new std::vector<gmCommandNode*>;
  int count = 0;
  for (const dbObject* object = database.GetFirstObjectNI(); object != nullptr;
       object = database.GetNextObjectNI(object)) {
    if (object->IsOfType(gmCreatureDB::c_commandNodeLabel)) ++count;
  }
  s_nodes->reserve(count);
  for (const dbObject* object = database.GetFirstObjectNI(); object != nullptr;
       object = database.GetNextObjectNI(object)) {
    if (object->IsOfType(gmCreatureDB::c_commandNodeLabel)) s_nodes->push_back(new gmCommandNode(*object));
  }
  // Links resolve once every node exists.
  for (gmCommandNode* node : *s_nodes) {
    if (const dbObject* object = database.GetObject(static_cast<unsigned int>(node->GetID()))) node->Startup(*object);
  }
}

// Deletes the nodes, so pointers obtained from the queries must not be used afterwards. Resetting
// the list to null lets Startup run again for another database.
void gmCommandNodeSystem::Shutdown() {
  if (s_nodes == nullptr) return;
  for (gmCommandNode* node : *s_nodes) delete node;
  delete s_nodes;
  s_nodes = nullptr;
}

gmCommandNode* gmCommandNodeSystem::FindNode(std::int32_t id) {
  if (s_nodes == nullptr) return nullptr;
  for (gmCommandNode* node : *s_nodes) {
    if (node->GetID() == id) return node;
  }
  return nullptr;
}

void gmCommandNodeSystem::FindAllNodes(std::uint32_t mask, std::vector<gmCommandNode*>& out) {
  if (s_nodes == nullptr) return;
  std::size_t count = 0;
  for (const gmCommandNode* node : *s_nodes) count += node->HasHintType(mask) ? 1 : 0;
  // Matches are counted first so that the vector grows at most once; entries already in it are
  // kept.
  out.reserve(out.size() + count);
  for (gmCommandNode* node : *s_nodes) {
    if (node->HasHintType(mask)) out.push_back(node);
  }
}

std::pair<gmCommandNode*, float> gmCommandNodeSystem::GetClosestFreeNode(const mlVector3D& position, std::uint32_t mask,
                                                                         const gmCommandNode* exclude) {
  std::pair<gmCommandNode*, float> best(nullptr, c_noDistance);
  if (s_nodes == nullptr) return best;
  for (gmCommandNode* node : *s_nodes) {
    if (node->IsReservedForBunker() || !node->HasHintType(mask) || node->CurrentlyAllocatedTo() != nullptr ||
        node == exclude) {
      continue;
    }
    const float d = gmScriptRoutines::DistPointsSquared(position, node->GetPosition());
    // The strict comparison keeps the earlier node on a tie: with squared distances 9, 4 and 4,
    // the second node wins.
    if (d < best.second) best = {node, d};
  }
  return best;
}
