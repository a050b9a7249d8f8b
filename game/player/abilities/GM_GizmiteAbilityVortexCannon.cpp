/*
 * Takes the larger of two ranges, but only with a weapon, so that the base's −1 still reaches the
 * caller unchanged.
 */
#include "game/player/abilities/GM_GizmiteAbilityVortexCannon.h"

#include "game/weapons/launcher/GM_LauncherProjectile_Vortex.h"

#include <algorithm>

float gmGizmiteAbilityVortexCannon::GetRange() const {
  const float attributeRange = gmGizmiteAbilityWeapon::GetRange();
  if (m_weapon == nullptr) return attributeRange;
  return std::max(attributeRange, gmLauncherProjectile_Vortex::c_launchSpeed * gmLauncherProjectile_Vortex::c_life);
}
