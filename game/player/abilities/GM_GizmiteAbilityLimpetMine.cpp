#include "game/player/abilities/GM_GizmiteAbilityLimpetMine.h"

#include "game/weapons/launcher/GM_LauncherManager_LimpetMine.h"

bool gmGizmiteAbilityLimpetMine::CanActivate() const {
  if (m_weapon == nullptr || m_manager == nullptr) return false;
  // The mine launcher refuses while all its mines are out; any other manager lays no mines.
  const auto* launcher = dynamic_cast<const gmLauncherManager_LimpetMine*>(m_manager);
  return launcher != nullptr && gmGizmiteAbilityWeapon::CanActivate() && launcher->CanFire();
}

bool gmGizmiteAbilityLimpetMine::AllowActivate(gmMorphonData& data) {
  return gmGizmiteAbilityWeapon::AllowActivate(data) && CanActivate();
}
