/*
 * Hands out one shared layout for every model and a new collision for each request, noting these
 * calls.
 */
#include "game/weapons/GM_HitLocationManager.h"

#include "game/flow/GM_CallRecord.h"
#include "game/weapons/GM_HitLocationCollisionHelper.h"
#include "game/weapons/GM_HitLocationDatabaseInfo.h"

bool gmHitLocationManager::s_running = false;

gmHitLocationDatabaseInfo* gmHitLocationManager::FindDatabaseInfo(anAnimationActor*, const std::string& name) {
  // Created at the first call and kept; the name asked for is only noted. Callers must not delete
  // it.
  static gmHitLocationDatabaseInfo s_info("default");
  gmCallRecord::Note("gmHitLocationManager::FindDatabaseInfo(" + name + ")");
  return &s_info;
}

gmHitLocationCollisionHelper* gmHitLocationManager::CreateHitLocation(gmActorBase*, gmHitLocationDatabaseInfo*) {
  gmCallRecord::Note("gmHitLocationManager::CreateHitLocation");
  // The caller owns the result and gives it back through ReleaseHitLocation.
  return new gmHitLocationCollisionHelper(true);
}

void gmHitLocationManager::ReleaseHitLocation(gmHitLocationCollisionHelper*& collision) {
  // Releasing the same pointer variable twice is harmless, since the first call nulls it.
  if (collision == nullptr) return;
  gmCallRecord::Note("gmHitLocationManager::ReleaseHitLocation");
  delete collision;
  collision = nullptr;
}
