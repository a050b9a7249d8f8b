// The tractor beam's motion: a beam ray in every respect, its own type so that the tractor beam family has
// one.
#pragma once
#include "game/weapons/logic/GM_WeaponLogic2_BeamRay.h"

class gmWeaponLogic2_TractorBeam : public gmWeaponLogic2_BeamRay {
 public:
  explicit gmWeaponLogic2_TractorBeam(unsigned int collisionTypeMask);
};
