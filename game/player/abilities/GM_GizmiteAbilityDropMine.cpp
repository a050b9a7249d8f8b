#include "game/player/abilities/GM_GizmiteAbilityDropMine.h"

#include "game/weapons/GM_WeaponManagerBase2.h"

bool gmGizmiteAbilityDropMine::CanActivate() const {
  if (m_weapon == nullptr || m_manager == nullptr) return false;
  return gmGizmiteAbilityWeapon::CanActivate() && m_manager->CanFire();
}

bool gmGizmiteAbilityDropMine::AllowActivate(gmMorphonData& data) {
  return gmGizmiteAbilityWeapon::AllowActivate(data) && CanActivate();
}
