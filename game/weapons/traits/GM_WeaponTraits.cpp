/*
 * Fills the shared weapon records; values follow the members' declaration order.
 */
#include "game/weapons/traits/GM_WeaponTraits.h"

const gmWeaponTraits c_weaponTraitsMelee = {0x44u, true, 0.0f, 0.5f, 0.0f, 0.5f};
const gmWeaponTraits c_weaponTraitsLaserBolt = {3u, false, 1.0f, 70.0f, 1.0f, 160.0f};
