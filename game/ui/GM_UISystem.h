// The game's UI system: the one UI of the running mode, started from UI data files with a first screen.
// Stand-in until the post-game's UI data is on the disc: it records what it was started with and starts no
// framework system; the UI it runs is inactive at once.
#pragma once
#include "game/ui/GM_UISystemBase.h"

#include <string>
#include <vector>

class gmUISystem : public gmUISystemBase {
 public:
  // `dataFiles` ends with an empty name. Creates the single instance (player -1); a running one is shut down
  // first.
  static void Startup(const char* const* dataFiles, int dataType, const char* firstScreen, bool loadResources);
  static void Shutdown(bool unloadResources);
  static gmUISystem* GetInstance() { return s_instance; }

  const std::vector<std::string>& GetDataFiles() const { return m_dataFiles; }
  int GetDataType() const { return m_dataType; }
  const std::string& GetFirstScreen() const { return m_firstScreen; }

 private:
  gmUISystem() : gmUISystemBase(c_activePlayer) {}

  std::vector<std::string> m_dataFiles;
  int m_dataType = 0;
  std::string m_firstScreen;

  static gmUISystem* s_instance;
};
