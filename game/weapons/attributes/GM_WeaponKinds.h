// What the weapon system builds for each weapon type: the logic attribute and damage attribute kinds that
// read the type's record (for a launcher, its sub-logics and sub-damages), and the manager with the hit type
// its hits carry and the weapon type it keeps. One table keyed by weapon type; a type without a row gets
// nothing.
#pragma once
#include "game/weapons/GM_WeaponTypes.h"

class gmWeaponDamageAttribute;
class gmWeaponLogicAttribute;
class gmWeaponManagerBase2;

class gmWeaponKinds {
 public:
  enum LogicKind : int {
    Logic_Base,
    Logic_StraightProjectile,
    Logic_StraightRocket,
    Logic_TwistRocket,
    Logic_HomingMissile,
    Logic_Beam,
    Logic_RibbonBeam,
    Logic_FlakBurst,
    Logic_GrenadeLauncher,
    Logic_Mortar,
    Logic_Launcher,
    Logic_None,
  };
  enum DamageKind : int {
    Damage_None,
    Damage_Direct,
    Damage_DirectChargeUp,
    Damage_DirectContinuous,
    Damage_Area,
    Damage_AreaFlakBurst,
    Damage_Mine,
    Damage_EMP,
    Damage_Cannon,
  };
  struct Row {
    gmWeaponTypes::WeaponType type;
    LogicKind logic;
    DamageKind damage;
    // A launcher's sub-logics and sub-damages, slots 0 and 1.
    LogicKind subLogic[2];
    DamageKind subDamage[2];
    gmWeaponTypes::HitType hitType;
    // The weapon type the manager keeps (its hits carry it).
    gmWeaponTypes::WeaponType managerType;
  };

  // The type's row, or null.
  static const Row* Find(gmWeaponTypes::WeaponType type);
  // A new attribute of the kind, with a launcher's sub-attributes set; null for none.
  static gmWeaponLogicAttribute* CreateLogic(const Row& row);
  static gmWeaponDamageAttribute* CreateDamage(DamageKind kind);
  // The type's manager, not started (null for a row whose family has none).
  static gmWeaponManagerBase2* CreateManager(const Row& row);
};
