// The game's UI system: the one UI of the running mode (the in-game UI's, the post-game's), driven by the
// pad of the active player, started from UI data files with an optional first screen.
#pragma once
#include "game/ui/frontend/GM_UISystemBase.h"

#include <string>

class gmUISystem : public gmUISystemBase {
 public:
  // `files` holds paths without extension, ended by an empty one. Creates the single instance (player -1)
  // and starts it; a running one is shut down first (resources unloaded).
  static void Startup(const std::string* files, DataType type, const std::string& firstScreen, bool loadResources);
  // The same from C strings, ended by an empty one or null.
  static void Startup(const char* const* files, DataType type, const char* firstScreen, bool loadResources);
  // The system's screens all Inactive at once, the resources unloaded when asked, the instance deleted.
  static void Shutdown(bool unloadResources);
  static gmUISystem* GetInstance() { return s_instance; }

 private:
  gmUISystem() : gmUISystemBase(c_activePlayer) {}

  static gmUISystem* s_instance;
};
