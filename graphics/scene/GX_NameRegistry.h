// The node names that must survive loading: the application registers the names it will search for, and
// the optimiser and the node reader keep a node's name only when it is registered here.
#pragma once

class gxNameRegistry {
 public:
  // 0: scene-node names; 1 is kept apart and unused.
  enum Category : int {
    kCategorySceneNode = 0,
    kCategoryOther = 1,
  };

  static void Startup();
  // Empties both categories.
  static void Shutdown();
  // A name already present stays once.
  static void RegisterName(Category category, const char* name);
  static void UnregisterName(Category category, const char* name);
  // Exact, case-sensitive; an empty name is never registered.
  static bool IsRegisteredName(Category category, const char* name);
};
