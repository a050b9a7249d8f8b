/*
 * Fills a manager with plain base weapons and projectiles; the pools are created before the first
 * object is added.
 */
#include "game/weapons/managers/GM_WeaponManagerRecording.h"

#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponTypes.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

void gmWeaponManagerRecording::Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) {
  gmWeaponManagerBase2::Startup(attribute, weaponCount, projectileCount);
  CreatePools(true, true, false);
  for (int i = 0; i < weaponCount; ++i) {
    auto* weapon = new gmWeaponBase2;
    weapon->SetReportName(gmWeaponTypes::GetWeaponStringFromType(m_builtFor));
    AddWeapon(weapon);
  }
  for (int i = 0; i < projectileCount; ++i) AddProjectile(new gmWeaponProjectileBase2);
  // Kept as given: a count of zero or less adds no projectile but is still what GetProjectileCount
  // returns.
  m_projectileCount = projectileCount;
}
