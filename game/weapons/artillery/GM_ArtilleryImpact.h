// A shell's explosion where it detonated: its flash turned to the surface and a scorch, for as long as the
// impact effect lasts.
#pragma once
#include "game/weapons/managers/GM_WeaponEffectImpact.h"

class gmArtilleryImpact : public gmWeaponEffectImpact {
 public:
  using gmWeaponEffectImpact::gmWeaponEffectImpact;
};
