#include "game/ui/GM_UISystem.h"

gmUISystem* gmUISystem::s_instance = nullptr;

void gmUISystem::Startup(const char* const* dataFiles, int dataType, const char* firstScreen, bool) {
  Shutdown(true);
  s_instance = new gmUISystem;
  for (const char* const* name = dataFiles; name != nullptr && *name != nullptr && **name != '\0'; ++name) {
    s_instance->m_dataFiles.emplace_back(*name);
  }
  s_instance->m_dataType = dataType;
  s_instance->m_firstScreen = firstScreen != nullptr ? firstScreen : "";
  s_instance->SetActive(true);
}

void gmUISystem::Shutdown(bool) {
  delete s_instance;
  s_instance = nullptr;
}
