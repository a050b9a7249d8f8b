/*
 * Creates and deletes the single instance; a repeated Startup keeps the existing one.
 */
#include "game/flow/GM_UberZipCommonManager.h"

uberZipCommonManager* uberZipCommonManager::s_instance = nullptr;

void uberZipCommonManager::Startup() {
  if (s_instance == nullptr) s_instance = new uberZipCommonManager;
}

void uberZipCommonManager::Shutdown() {
  delete s_instance;
  s_instance = nullptr;
}
