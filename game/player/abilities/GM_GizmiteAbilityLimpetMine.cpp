#include "game/player/abilities/GM_GizmiteAbilityLimpetMine.h"

#include "game/weapons/GM_WeaponManagerBase2.h"

bool gmGizmiteAbilityLimpetMine::CanActivate() const {
  if (m_weapon == nullptr || m_manager == nullptr) return false;
  return gmGizmiteAbilityWeapon::CanActivate() && m_manager->CanFire();
}

bool gmGizmiteAbilityLimpetMine::AllowActivate(gmMorphonData& data) {
  return gmGizmiteAbilityWeapon::AllowActivate(data) && CanActivate();
}
