/*
 * Owns the single manager: a repeated Startup keeps the existing one, and Shutdown also resets the
 * mode.
 */
#include "game/render/GM_OcclusionManager.h"

gmOcclusionManager* gmOcclusionManager::s_instance = nullptr;
int gmOcclusionManager::s_mode = 0;

void gmOcclusionManager::Startup() {
  if (s_instance == nullptr) s_instance = new gmOcclusionManager;
}

void gmOcclusionManager::Shutdown() {
  delete s_instance;
  s_instance = nullptr;
  s_mode = 0;
}
