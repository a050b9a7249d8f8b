// The weapon system's vocabulary: the ranged weapon types with their names (the records of the weapon
// attribute database go by these names) and the weapon each companion robot's ability fires.
// Stand-in: weapon types, names and the companion mapping only; melee types, groups and hit types come later.
#pragma once
#include <cstdint>

class gmWeaponTypes {
 public:
  enum WeaponType : std::int32_t {
    WeaponType_None = -1,
    WeaponType_TestWeapon = 0,
    WeaponType_TurretLaserBolt,
    WeaponType_ExplosionBlast,
    WeaponType_MachineGun1,
    WeaponType_MachineGun2,
    WeaponType_MachineGun3,
    WeaponType_RocketLauncher1,
    WeaponType_HomingMissile1,
    WeaponType_HomingMissile2,
    WeaponType_RibbonBeam2,
    WeaponType_RibbonBeam3,
    WeaponType_ElectricArc1,
    WeaponType_ElectricArc2,
    WeaponType_FlakBurst,
    WeaponType_SniperRifle,
    WeaponType_GrenadeLauncher,
    WeaponType_EMPBlast,
    WeaponType_Cannon,
    WeaponType_ImpactGun,
    WeaponType_LimpetMine,
    WeaponType_DropMine,
    WeaponType_DarkVitrion,
    WeaponType_Scrambler,
    WeaponType_TractorBeam,
    WeaponType_VortexCannon,
    WeaponType_UltimatePrimary,
    WeaponType_UltimateSecondary,
    WeaponType_MachineGun1S,
    WeaponType_LaserLG,
    WeaponType_LaserMG,
    WeaponType_LaserHG,
    WeaponType_LaserSarge,
    WeaponType_LaserSniper,
    WeaponType_LaserShieldArm,
    WeaponType_LaserTankSpider,
    WeaponType_LaserTankHeavy,
    WeaponType_LaserTurret,
    WeaponType_LaserSentryDrone,
    WeaponType_MachineGunJetBike,
    WeaponType_SniperJS,
    WeaponType_Mortar,
    WeaponType_GrenadeJS,
    WeaponType_GrenadeMG,
    WeaponType_GrenadeGuerrilla,
    WeaponType_Flare,
    WeaponType_MissileHG,
    WeaponType_MissileSarge,
    WeaponType_PlasmaCannon1,
    WeaponType_GltWristLaser,
    WeaponType_GltMachineGun,
    WeaponType_GltMissile,
    WeaponType_SkyrendLaser,
    WeaponType_SkyrendMissile,
    WeaponType_SkyrendCannon,
    WeaponType_SkyrendSonicBoom,
    WeaponType_GravmaulLaser,
    WeaponType_GravmaulCannon,
    WeaponType_GravmaulMortar,
    WeaponType_HulloxLaser,
    WeaponType_HulloxHomingMissile,
    WeaponType_HulloxBurningBeam,
    WeaponType_HulloxBBExplosion,
    WeaponType_HulloxMortar,
    WeaponType_LaserTurret1,
  };
  // Room in the name table and the per-type records; 64 to 67 have empty names and are never built.
  static constexpr int c_weaponTypeCount = 68;

  // The type's name in g_weaponNames; 0 to 67, unchecked.
  static const char* GetWeaponStringFromType(WeaponType type);
  // The weapon the companion ability (a one-bit id) fires: its main weapon, or with `secondary` the second
  // weapon it needs (the assault blaster's alone); -1 for an id that fires none.
  static WeaponType GizmiteWeaponToWeaponType(std::uint64_t gizmite, bool secondary);
};

extern const char* const g_weaponNames[gmWeaponTypes::c_weaponTypeCount];
