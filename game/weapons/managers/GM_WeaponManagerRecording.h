// The manager of a weapon type whose family is not built yet.
// Stand-in: on the real base it pools the type's weapons (named by the type, so each shot writes
// "gmWeaponBase2: <name> Fire" to the debug output and is recorded) and its projectiles, which have no motion
// and end at their first update; no impacts.
#pragma once
#include "game/weapons/GM_WeaponManagerBase2.h"

class gmWeaponManagerRecording : public gmWeaponManagerBase2 {
 public:
  // `builtFor` names the weapons: the type the weapon system built the manager for, which the manager's own
  // weapon type (that its hits carry) may differ from.
  gmWeaponManagerRecording(gmWeaponTypes::HitType hitType, gmWeaponTypes::WeaponType weaponType,
                           gmWeaponTypes::WeaponType builtFor)
      : gmWeaponManagerBase2(hitType, weaponType, gmSurfaceImpactManager::ImpactType_Default), m_builtFor(builtFor) {}

  void Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) override;
  int GetProjectileCount() const { return m_projectileCount; }

 private:
  gmWeaponTypes::WeaponType m_builtFor;
  int m_projectileCount = 0;
};
