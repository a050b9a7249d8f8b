// An actor weapon that keeps aiming at the target's last known position while the target evades.
#pragma once
#include "game/ai/commands/GM_ActorWeapon.h"

class gmActorWeaponSniping : public gmActorWeapon {
 public:
  using gmActorWeapon::gmActorWeapon;

  void CalculateTarget() override;
};
