/*
 * Guards the collision manager's lookup, so a null name is not made into a string.
 */
#include "game/weapons/launcher/GM_LauncherMaterials.h"

#include "collision/PL_CollisionManager.h"

plCollisionMaterial* gmLauncherMaterials::Find(const char* name) {
  if (name == nullptr || !plCollisionManager::IsRunning()) return nullptr;
  return plCollisionManager::GetMaterial(qorString(name));
}
