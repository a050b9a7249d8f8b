/*
 * Reports an object contact to the impact only while enabled, with an impact set and a material
 * bit in the detect mask.
 */
#include "game/weapons/launcher/GM_LauncherImpactBulletDetectHandler.h"

#include "game/weapons/launcher/GM_LauncherImpact.h"

void gmLauncherImpactBulletDetectHandler::ObjectCollisionHandler(const plCollisionEvent& event) {
  if (IsEnabled() && m_impact != nullptr && (TypeBits(event) & c_detectMask) != 0) m_impact->HitByWeapon(event);
}
