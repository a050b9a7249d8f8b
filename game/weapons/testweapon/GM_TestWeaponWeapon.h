// The test weapon family's gun: it fires as every weapon does, one bolt per Fire.
#pragma once
#include "game/weapons/GM_WeaponBase2.h"

class gmTestWeaponWeapon : public gmWeaponBase2 {
 public:
  ~gmTestWeaponWeapon() override = default;
};
