// The artillery logic of the grenade launchers (and of the launchers' lobbed shells): the artillery record
// and its rebound angle, which is kept but read by no family.
#pragma once
#include "game/weapons/GM_WeaponLogicAttributeArtillery.h"

class gmWeaponLogicAttribute_GrenadeLauncher : public gmWeaponLogicAttributeArtillery {
 public:
  // The artillery keys, then "ReboundAngle".
  void LoadAttribute(dbObject* object) override;

  // "ReboundAngle": 0 when the record has none
  float reboundAngle = 0.0f;
};
