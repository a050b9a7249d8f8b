// The companion ability of bit 11: a companion weapon that hands its charge-up to the weapon when its activation ends;
// its rocket launcher fires four rockets a salvo.
#pragma once
#include "game/player/abilities/GM_GizmiteAbilityWeapon.h"
#include "game/weapons/rocketlauncher/GM_RocketLauncherWeapon.h"

class gmGizmiteAbilityHeavyClusterRocket : public gmGizmiteAbilityWeapon {
 public:
  static constexpr std::uint64_t c_id = std::uint64_t(1) << 11;
  // The rockets of each salvo of the launcher it borrows.
  static constexpr int c_rocketsPerShot = 4;

  explicit gmGizmiteAbilityHeavyClusterRocket(gmMorphonActor* actor)
      : gmGizmiteAbilityWeapon(c_id, actor, End_ChargeHandover) {
    if (auto* launcher = dynamic_cast<gmRocketLauncherWeapon*>(m_weapon)) launcher->SetRocketsPerShot(c_rocketsPerShot);
  }
};
