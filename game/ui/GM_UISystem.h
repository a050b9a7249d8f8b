// The game's UI system: the one UI of the running mode, started from UI data files with a first screen.
// Stand-in: records what it was started with; it loads no UI data yet.
#pragma once
#include "game/ui/GM_UISystemBase.h"

#include <string>
#include <vector>

class gmUISystem : public gmUISystemBase {
 public:
  // `dataFiles` ends with an empty name. Creates the single instance; a running one is shut down first.
  static void Startup(const char* const* dataFiles, int dataType, const char* firstScreen, bool immediate);
  static void Shutdown(bool immediate);
  static gmUISystem* GetInstance() { return s_instance; }

  const std::vector<std::string>& GetDataFiles() const { return m_dataFiles; }
  int GetDataType() const { return m_dataType; }
  const std::string& GetFirstScreen() const { return m_firstScreen; }

 private:
  gmUISystem() = default;

  std::vector<std::string> m_dataFiles;
  int m_dataType = 0;
  std::string m_firstScreen;

  static gmUISystem* s_instance;
};
