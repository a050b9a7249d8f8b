#include "game/world/GM_PickupManager.h"

#include "game/flow/GM_CallRecord.h"

#include <string>

gmPickupManager* gmPickupManager::s_instance = nullptr;
bool gmPickupManager::s_started = false;
std::vector<gmPickupManager::Spawned> gmPickupManager::s_spawned;

void gmPickupManager::Startup() {
  s_started = true;
  s_spawned.clear();
  gmCallRecord::Note("gmPickupManager::Startup");
}

void gmPickupManager::Shutdown() {
  s_started = false;
  s_spawned.clear();
  gmCallRecord::Note("gmPickupManager::Shutdown");
}

void gmPickupManager::Suspend() {
  gmCallRecord::Note("gmPickupManager::Suspend");
}

void gmPickupManager::Resume() {
  gmCallRecord::Note("gmPickupManager::Resume");
}

void gmPickupManager::SpawnPickup(int type, const mlVector3D& position, const mlQuaternion&, const mlVector3D*) {
  s_spawned.push_back({type, position});
  gmCallRecord::Note("gmPickupManager::SpawnPickup " + std::to_string(type));
}

gmPickupManager::gmPickupManager() {
  s_instance = this;
}

gmPickupManager::~gmPickupManager() {
  if (s_instance == this) s_instance = nullptr;
}

void gmPickupManager::UpdatePickups(float) {
  ++m_updates;
  gmCallRecord::Note("gmPickupManager::UpdatePickups");
}
