/*
 * Fills the pool with vortices, each with a motion of its own. They take the generic weapon's
 * material by name, not through GetWeaponMaterial as the other managers do.
 */
#include "game/weapons/launcher/GM_LauncherManager_VortexCannon.h"

#include "game/flow/collision/GM_CollisionEntityName.h"
#include "game/weapons/launcher/GM_LauncherProjectile_Vortex.h"
#include "game/weapons/logic/GM_WeaponLogic2_Vortex.h"

void gmLauncherManager_VortexCannon::Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) {
  StartWeapons(attribute, weaponCount, {}, false);
  for (int i = 0; i < projectileCount; ++i)
    AddLauncherProjectile(new gmLauncherProjectile_Vortex(m_bulletEffect), new gmWeaponLogic2_Vortex,
                          gmCollisionEntityName::c_strGenericWeapon);
}
