// The companion ability of bit 10: a companion weapon that hands its charge-up to the weapon when its activation ends;
// its rocket launcher fires two rockets a salvo.
#pragma once
#include "game/player/abilities/GM_GizmiteAbilityWeapon.h"
#include "game/weapons/rocketlauncher/GM_RocketLauncherWeapon.h"

class gmGizmiteAbilityClusterRocket : public gmGizmiteAbilityWeapon {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 10;
  // The rockets of each salvo of the launcher it borrows.
  static constexpr int c_rocketsPerShot = 2;

  explicit gmGizmiteAbilityClusterRocket(gmMorphonActor* actor)
      : gmGizmiteAbilityWeapon(c_id, actor, End_ChargeHandover) {
    if (auto* launcher = dynamic_cast<gmRocketLauncherWeapon*>(m_weapon)) launcher->SetRocketsPerShot(c_rocketsPerShot);
  }
};
