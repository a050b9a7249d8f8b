#include "game/effects/GM_DetailTextureManager.h"

gmDetailTextureManager* gmDetailTextureManager::s_instance = nullptr;

gmDetailTextureManager::gmDetailTextureManager() {
  s_instance = this;
}

gmDetailTextureManager::~gmDetailTextureManager() {
  if (s_instance == this) s_instance = nullptr;
}

void gmDetailTextureManager::CompileStateBlocks(void*, int) {}
