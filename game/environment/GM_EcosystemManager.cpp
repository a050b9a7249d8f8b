#include "game/environment/GM_EcosystemManager.h"

gmEcosystemManager* gmEcosystemManager::s_instance = nullptr;
int g_spriteDrawingMethod = 0;
float g_ecoFadeOutTriggerDistanceSquared = 49.0f;
float g_ecoFadeInTriggerDistanceSquared = 81.0f;

bool gmEcosystemManager_Startup() {
  if (gmEcosystemManager::s_instance == nullptr) gmEcosystemManager::s_instance = new gmEcosystemManager;
  return true;
}

void gmEcosystemManager_Shutdown() {
  delete gmEcosystemManager::s_instance;
  gmEcosystemManager::s_instance = nullptr;
}
