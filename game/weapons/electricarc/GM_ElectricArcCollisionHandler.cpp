/*
 * Passes an arc's impact position on to BroadcastImpact when the weapon type allows it.
 */
#include "game/weapons/electricarc/GM_ElectricArcCollisionHandler.h"

#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

void gmElectricArcCollisionHandler::BroadcastImpactMessage(const mlVector3D& position) {
  // The type is reached from projectile to weapon to manager; a null at any link ends in a silent
  // return.
  const gmWeaponBase2* weapon = m_projectile != nullptr ? m_projectile->GetWeapon() : nullptr;
  const gmWeaponManagerBase2* manager = weapon != nullptr ? weapon->GetWeaponManager() : nullptr;
  if (manager == nullptr || !ShouldBroadcastImpact(manager->GetWeaponType())) return;
  BroadcastImpact(m_projectile, position);
}
