#include "game/world/GM_PickupManager.h"

gmPickupManager* gmPickupManager::s_instance = nullptr;

gmPickupManager::gmPickupManager() {
  s_instance = this;
}

gmPickupManager::~gmPickupManager() {
  if (s_instance == this) s_instance = nullptr;
}

void gmPickupManager::UpdatePickups(float) {
  ++m_updates;
}
