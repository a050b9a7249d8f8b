// The level's command nodes, loaded from its creature database at start-up: found by id, listed by hint, or
// the nearest free one of a hint.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

#include <cstdint>
#include <utility>
#include <vector>

class dbDatabase;
class gmCommandNode;

class gmCommandNodeSystem {
 public:
  // The distance GetClosestFreeNode answers when no node qualifies: a tenth of the largest float.
  static constexpr float c_noDistance = 3.4028235e37f;

  // A node for each "CommandNode" object of the database, in its order, then their links; nothing when
  // started.
  static void Startup(const dbDatabase& database);
  static void Shutdown();
  static bool IsStarted() { return s_nodes != nullptr; }

  // The first node with that id, or null.
  static gmCommandNode* FindNode(std::int32_t id);
  // Appends every node with any bit of the mask, in system order.
  static void FindAllNodes(std::uint32_t mask, std::vector<gmCommandNode*>& out);
  // The nearest node with any bit of the mask that is neither reserved for a bunker, held by a creature nor
  // the excluded one, with its squared distance; (null, c_noDistance) when none. Ties keep the earlier.
  static std::pair<gmCommandNode*, float> GetClosestFreeNode(const mlVector3D& position, std::uint32_t mask,
                                                             const gmCommandNode* exclude);
  static int GetNodeCount() { return s_nodes != nullptr ? static_cast<int>(s_nodes->size()) : 0; }

 private:
  static std::vector<gmCommandNode*>* s_nodes;
};
