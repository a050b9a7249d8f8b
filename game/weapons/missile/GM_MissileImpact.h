// A missile's explosion where it struck: its flash and a scorch, for as long as the impact effect lasts.
#pragma once
#include "game/weapons/managers/GM_WeaponEffectImpact.h"

class gmMissileImpact : public gmWeaponEffectImpact {
 public:
  using gmWeaponEffectImpact::gmWeaponEffectImpact;
};
