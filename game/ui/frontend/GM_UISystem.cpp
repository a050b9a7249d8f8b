/*
 * Keeps one running UI system in s_instance and replaces it on every start. Both Startup forms end
 * in the string one, which shuts down the old instance before it builds the next.
 */
#include "game/ui/frontend/GM_UISystem.h"

#include <vector>

// Published before DoStartup runs and cleared before ShutdownSystem, so GetInstance is null during
// teardown.
gmUISystem* gmUISystem::s_instance = nullptr;

void gmUISystem::Startup(const std::string* files, DataType type, const std::string& firstScreen,
                         bool loadResources) {
  Shutdown(true);
  s_instance = new gmUISystem;
  s_instance->DoStartup(files, type, firstScreen, loadResources);
}

void gmUISystem::Startup(const char* const* files, DataType type, const char* firstScreen, bool loadResources) {
  std::vector<std::string> paths;
  for (const char* const* name = files; name != nullptr && *name != nullptr && **name != '\0'; ++name) {
    paths.emplace_back(*name);
  }
  paths.emplace_back();
  Startup(paths.data(), type, firstScreen != nullptr ? std::string(firstScreen) : std::string(), loadResources);
}

void gmUISystem::Shutdown(bool unloadResources) {
  if (s_instance == nullptr) return;
  gmUISystem* instance = s_instance;
  s_instance = nullptr;
  instance->ShutdownSystem(unloadResources);
  delete instance;
}
