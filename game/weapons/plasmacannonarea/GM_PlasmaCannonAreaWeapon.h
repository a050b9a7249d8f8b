// The boss plasma cannon: it charges and fires as the spider tank's plasma cannon does (idle, charging, firing,
// cooling), with its own power-up sound; its beam does not pass through its holder.
#pragma once
#include "game/weapons/plasmacannon/GM_PlasmaCannonWeapon.h"

class gmPlasmaCannonAreaWeapon : public gmPlasmaCannonWeapon {
 public:
  explicit gmPlasmaCannonAreaWeapon(const gmDataDrivenEffectHandle* muzzle)
      : gmPlasmaCannonWeapon(muzzle, gmSoundID_Skyrend_Powerup, false) {}
};
