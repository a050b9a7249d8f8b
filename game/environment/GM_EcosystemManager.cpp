#include "game/environment/GM_EcosystemManager.h"

#include "game/effects/decals/GM_ProjectedSpriteManager.h"

gmEcosystemManager* gmEcosystemManager::s_instance = nullptr;
int g_spriteDrawingMethod = 0;
float g_ecoFadeOutTriggerDistanceSquared = 49.0f;
float g_ecoFadeInTriggerDistanceSquared = 81.0f;

bool gmEcosystemManager_Startup() {
  if (gmEcosystemManager::s_instance == nullptr) gmEcosystemManager::s_instance = new gmEcosystemManager;
  if (gmProjectedSpriteManager::GetInstance() == nullptr) (new gmProjectedSpriteManager)->LoadTextures();
  return true;
}

void gmEcosystemManager_Shutdown() {
  delete gmProjectedSpriteManager::GetInstance();
  delete gmEcosystemManager::s_instance;
  gmEcosystemManager::s_instance = nullptr;
}
