/*
 * Builds a default collision event so a beam's Destroy can reuse the mine's HitByWeapon path.
 */
#include "game/weapons/launcher/GM_MineCollisionHandler.h"

#include "collision/PL_CollisionEvent.h"
#include "game/weapons/launcher/GM_LauncherImpact.h"

void gmMineCollisionHandler::Destroy() {
  if (!IsEnabled() || m_impact == nullptr) return;
  const plCollisionEvent none;
  m_impact->HitByWeapon(none);
}
