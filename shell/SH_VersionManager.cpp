/*
 * Publishes the latest manager constructed, until that one is destroyed.
 */
#include "shell/SH_VersionManager.h"

shVersionManager* shVersionManager::s_instance = nullptr;

shVersionManager::shVersionManager() {
  s_instance = this;
}

shVersionManager::~shVersionManager() {
  if (s_instance == this) s_instance = nullptr;
}
