/*
 * Registers the newest manager as the instance; destroying an older one leaves it registered.
 */
#include "game/weapons/GM_RagDollManager.h"

gmRagDollManager* gmRagDollManager::s_instance = nullptr;

gmRagDollManager::gmRagDollManager() {
  s_instance = this;
}

gmRagDollManager::~gmRagDollManager() {
  if (s_instance == this) s_instance = nullptr;
}
