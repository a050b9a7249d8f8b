/*
 * Keeps one heap-allocated instance that records its start-up arguments as its own strings, and
 * replaces it on each start.
 */
#include "game/ui/GM_UISystem.h"

gmUISystem* gmUISystem::s_instance = nullptr;

void gmUISystem::Startup(const char* const* dataFiles, int dataType, const char* firstScreen, bool) {
  Shutdown(true);
  s_instance = new gmUISystem;
  // A null pointer ends the list as well as an empty name, and a null list gives no files.
  for (const char* const* name = dataFiles; name != nullptr && *name != nullptr && **name != '\0'; ++name) {
    s_instance->m_dataFiles.emplace_back(*name);
  }
  s_instance->m_dataType = dataType;
  s_instance->m_firstScreen = firstScreen != nullptr ? firstScreen : "";
}

void gmUISystem::Shutdown(bool unloadResources) {
  if (s_instance == nullptr) return;
  s_instance->ShutdownSystem(unloadResources);
  delete s_instance;
  s_instance = nullptr;
}
