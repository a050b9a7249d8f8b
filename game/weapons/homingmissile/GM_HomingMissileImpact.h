// A homing missile's explosion where it struck: its flash turned to the surface and a scorch, for the impact
// duration of its manager.
#pragma once
#include "game/weapons/managers/GM_WeaponEffectImpact.h"

class gmHomingMissileImpact : public gmWeaponEffectImpact {
 public:
  using gmWeaponEffectImpact::gmWeaponEffectImpact;
};
