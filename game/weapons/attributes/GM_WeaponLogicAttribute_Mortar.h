// The artillery logic of the mortars: the artillery record and one more value, kept but read by no family.
#pragma once
#include "game/weapons/GM_WeaponLogicAttributeArtillery.h"

class gmWeaponLogicAttribute_Mortar : public gmWeaponLogicAttributeArtillery {
 public:
  // The artillery keys, then "OtherStuff".
  void LoadAttribute(dbObject* object) override;

  // "OtherStuff": 0 when the record has none
  float otherStuff = 0.0f;
};
