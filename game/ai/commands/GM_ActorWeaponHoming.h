// An actor weapon firing homing missiles at the creature of interest; it makes no clearance test.
#pragma once
#include "game/ai/commands/GM_ActorWeapon.h"

class gmActorWeaponHoming : public gmActorWeapon {
 public:
  using gmActorWeapon::gmActorWeapon;

  bool Fire(const mlVector3D& offset) override;
};
