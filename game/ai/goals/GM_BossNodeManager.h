// The level's boss nodes in database order; boss goals step through them by type.
#pragma once
#include "game/ai/goals/GM_BossNode.h"

#include <vector>

class dbDatabase;
class gmPositionable;

class gmBossNodeManager {
 public:
  static constexpr const char* c_objectType = "BossNode";

  static void Startup(dbDatabase* database);
  static void Shutdown();
  static bool IsStarted() { return s_nodes != nullptr; }
  static void Update(float dt);
  // The first node of the type after `after` (from the start when null) that `who` stands in (any, when
  // null); null when none is left or `after` is no node of the list.
  static gmBossNode* GetNextBossNodeWithinRange(const gmPositionable* who, gmBossNodeType type, const gmBossNode* after);
  static gmBossNode* GetNextBossNode(gmBossNodeType type, const gmBossNode* after);
  static std::vector<gmBossNode>* GetNodes() { return s_nodes; }

 private:
  static std::vector<gmBossNode>* s_nodes;
};
