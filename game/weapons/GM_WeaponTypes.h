// The weapon system's vocabulary: the ranged weapon types and the melee attacks with their names (the records
// of the weapon attribute database go by these names), the weapon groups a level builds, the one-bit hit types
// of damage records, and the weapon each companion robot's ability fires.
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

  enum MeleeType : std::int32_t {
    MeleeType_None = -1,
    MeleeType_BriskoStandardAttack = 0,
    MeleeType_ValcorStandardAttack,
    MeleeType_MedrixStandardAttack,
    MeleeType_MediumGruntStandardAttack,
    MeleeType_HeavyGruntStandardAttack,
    MeleeType_SargeStandardAttack,
    MeleeType_GuerrillaStandardAttack,
    MeleeType_GalethGroundDash,
    MeleeType_GalethWhirlwindGrab,
    MeleeType_GalethHookPunch,
    MeleeType_GalethRotorBlast,
    MeleeType_GalethDeathFromAbove,
    MeleeType_GalethRotorRam,
    MeleeType_GalethStrafingRun,
    MeleeType_SkyrendGroundStab,
    MeleeType_SkyrendSwordSlash,
    MeleeType_GravmaulKnifeMelee,
    MeleeType_GravmaulHornRam,
    MeleeType_GravmaulPileDriver,
    MeleeType_GravmaulBarrelSwing,
    MeleeType_GravmaulBackBreaker,
    MeleeType_GravmaulChokeSlam,
    MeleeType_GravmaulKick,
    MeleeType_GravmaulThrottle,
  };
  static constexpr int c_meleeTypeCount = 24;

  // The groups of types a level builds: the players' and companions' (0), the enemy soldiers' and machines'
  // (1), one per boss (2 to 5), an empty one (6) and one nothing builds (7).
  enum WeaponGroupType : std::int32_t {
    WeaponGroup_Player = 0,
    WeaponGroup_Enemy,
    WeaponGroup_Galeth,
    WeaponGroup_Skyrend,
    WeaponGroup_Gravmaul,
    WeaponGroup_Hullox,
    WeaponGroup_Empty,
    WeaponGroup_Turret,
  };
  static constexpr int c_weaponGroupCount = 8;
  // A group's first and last weapon type and first and last melee type, inclusive; -1 in both for none.
  struct WeaponGroup {
    std::int32_t firstWeapon;
    std::int32_t lastWeapon;
    std::int32_t firstMelee;
    std::int32_t lastMelee;
  };

  // What kind of hit a damage record describes: one bit, which damage takers test.
  enum HitType : std::uint32_t {
    HitType_Default = 0x1,
    HitType_MeleeLight = 0x2,
    HitType_MeleeHeavy = 0x4,
    HitType_Bullet = 0x8,
    HitType_Blast = 0x10,
    HitType_Explosion = 0x20,
    HitType_Crash = 0x40,
    HitType_EMP = 0x100,
    HitType_TractorBeam = 0x200,
    HitType_Scrambler = 0x400,
    HitType_Sniper = 0x2000,
  };

  // The type's name in g_weaponNames; 0 to 67, unchecked.
  static const char* GetWeaponStringFromType(WeaponType type);
  // The melee attack's name in g_meleeNames; 0 to 23, unchecked.
  static const char* GetMeleeStringFromType(MeleeType type);
  // The group's record in g_weaponGroup; a group outside 0 to 7 is fatal.
  static const WeaponGroup* GetWeaponGroup(WeaponGroupType group);
  // The weapon the companion ability (a one-bit id) fires: its main weapon, or with `secondary` the second
  // weapon it needs (the assault blaster's alone); -1 for an id that fires none.
  static WeaponType GizmiteWeaponToWeaponType(std::uint64_t gizmite, bool secondary);
};

extern const char* const g_weaponNames[gmWeaponTypes::c_weaponTypeCount];
extern const char* const g_meleeNames[gmWeaponTypes::c_meleeTypeCount];
extern const gmWeaponTypes::WeaponGroup g_weaponGroup[gmWeaponTypes::c_weaponGroupCount];
