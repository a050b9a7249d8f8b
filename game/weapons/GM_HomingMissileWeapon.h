// A weapon whose missiles home on a creature.
// Least form: records its target ("SetTarget <name or null>") and fires as the base does.
#pragma once
#include "game/weapons/GM_WeaponBase2.h"

class gmHomingMissileWeapon : public gmWeaponBase2 {
 public:
  using gmWeaponBase2::gmWeaponBase2;

  // May be null.
  void SetTarget(gmCreatureBase* target);
  gmCreatureBase* GetTarget() const { return m_target; }

 private:
  gmCreatureBase* m_target = nullptr;
};
