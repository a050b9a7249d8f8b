#include "game/player/abilities/GM_GizmiteAbilityDropMine.h"

#include "game/weapons/launcher/GM_LauncherManager_DropMine.h"

bool gmGizmiteAbilityDropMine::CanActivate() const {
  if (m_weapon == nullptr || m_manager == nullptr) return false;
  // The mine launcher refuses while all its mines are out; any other manager lays no mines.
  const auto* launcher = dynamic_cast<const gmLauncherManager_DropMine*>(m_manager);
  return launcher != nullptr && gmGizmiteAbilityWeapon::CanActivate() && launcher->CanFire();
}

bool gmGizmiteAbilityDropMine::AllowActivate(gmMorphonData& data) {
  return gmGizmiteAbilityWeapon::AllowActivate(data) && CanActivate();
}
