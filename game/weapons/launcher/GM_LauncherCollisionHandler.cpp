/*
 * Each contact passes the same gate, enabled and with a projectile set, before it reaches the
 * projectile's method of the same name. Scene and object contacts then go on to the impact
 * broadcast, which comes second and so reads the weapon type after the projectile has reacted.
 */
#include "game/weapons/launcher/GM_LauncherCollisionHandler.h"

#include "collision/PL_CollisionEvent.h"
#include "game/weapons/launcher/GM_LauncherProjectile.h"

void gmLauncherCollisionHandler::SceneCollisionHandler(const plCollisionEvent& event) {
  if (!IsEnabled() || m_projectile == nullptr) return;
  m_projectile->SceneCollisionHandler(event);
  BroadcastImpactMessage(event.GetPosition());
}

void gmLauncherCollisionHandler::ObjectCollisionHandler(const plCollisionEvent& event) {
  if (!IsEnabled() || m_projectile == nullptr) return;
  m_projectile->ObjectCollisionHandler(event);
  BroadcastImpactMessage(event.GetPosition());
}

void gmLauncherCollisionHandler::ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) {
  if (!IsEnabled() || m_projectile == nullptr) return;
  m_projectile->ObjectCollisionHandler_SubEntity(event);
}

void gmLauncherCollisionHandler::BroadcastImpactMessage(const mlVector3D& position) {
  // Tested again because this public method can be called without passing the handlers' gate.
  if (m_projectile == nullptr) return;
  const auto type = static_cast<gmWeaponTypes::WeaponType>(m_projectile->GetWeaponType());
  if (!ShouldBroadcastImpact(type) || type == gmWeaponTypes::WeaponType_LimpetMine ||
      type == gmWeaponTypes::WeaponType_DropMine)
    return;
  BroadcastImpact(m_projectile, position);
}
