/*
 * Holds the fixed tables that tie weapon and melee type numbers to their names, to the groups a
 * level builds and to companion abilities. The weapon system takes a group's first and last type
 * from here, walks the numbers between them, and uses each number's name as the key into the
 * attribute database. The tables therefore depend on one another's order: moving a type means
 * changing its name's position and the group ranges together.
 */
#include "game/weapons/GM_WeaponTypes.h"

#include "foundation/support/QOR_FatalError.h"

// A name's position is its type number, so the order must follow the WeaponType values. Entry 6 is
// "RocketLauncher1", and the player group's range of 3 to 27 runs from "MachineGun1" to
// "MachineGun1S". A name put in the middle would shift the later ones onto the wrong tuning
// records.
const char* const g_weaponNames[gmWeaponTypes::c_weaponTypeCount] = {
    "TestWeapon",
    "TurretLaserBolt",
    "ExplosionBlast",
    "MachineGun1",
    "MachineGun2",
    "MachineGun3",
    "RocketLauncher1",
    "HomingMissile1",
    "HomingMissile2",
    "RibbonBeam2",
    "RibbonBeam3",
    "ElectricArc1",
    "ElectricArc2",
    "FlakBurst",
    "SniperRifle",
    "GrenadeLauncher",
    "EMPBlast",
    "Cannon",
    "ImpactGun",
    "LimpetMine",
    "DropMine",
    "DarkVitrion",
    "Scrambler",
    "TractorBeam",
    "VortexCannon",
    "UltimatePrimary",
    "UltimateSecondary",
    "MachineGun1S",
    "LaserLG",
    "LaserMG",
    "LaserHG",
    "LaserSarge",
    "LaserSniper",
    "LaserShieldArm",
    "LaserTankSpider",
    "LaserTankHeavy",
    "LaserTurret",
    "LaserSentryDrone",
    "MachineGunJetBike",
    "SniperJS",
    "Mortar",
    "GrenadeJS",
    "GrenadeMG",
    "GrenadeGuerrilla",
    "Flare",
    "MissileHG",
    "MissileSarge",
    "PlasmaCannon1",
    "GltWristLaser",
    "GltMachineGun",
    "GltMissile",
    "SkyrendLaser",
    "SkyrendMissile",
    "SkyrendCannon",
    "SkyrendSonicBoom",
    "GravmaulLaser",
    "GravmaulCannon",
    "GravmaulMortar",
    "HulloxLaser",
    "HulloxHomingMissile",
    "HulloxBurningBeam",
    "HulloxBBExplosion",
    "HulloxMortar",
    "LaserTurret1",
    "",
    "",
    "",
    "",
};

// Ordered by MeleeType in the same way: the Galeth group's melee range of 7 to 13 runs from
// "Galeth_GroundDash" to "Galeth_StrafingRun".
const char* const g_meleeNames[gmWeaponTypes::c_meleeTypeCount] = {
    "Brisko_StandardAttack",
    "Valcor_StandardAttack",
    "Medrix_StandardAttack",
    "MediumGrunt_StandardAttack",
    "HeavyGrunt_StandardAttack",
    "Sarge_StandardAttack",
    "Guerrilla_StandardAttack",
    "Galeth_GroundDash",
    "Galeth_WhirlwindGrab",
    "Galeth_HookPunch",
    "Galeth_RotorBlast",
    "Galeth_DeathFromAbove",
    "Galeth_RotorRam",
    "Galeth_StrafingRun",
    "Skyrend_GroundStab",
    "Skyrend_SwordSlash",
    "Gravmaul_KnifeMelee",
    "Gravmaul_HornRam",
    "Gravmaul_PileDriver",
    "Gravmaul_BarrelSwing",
    "Gravmaul_BackBreaker",
    "Gravmaul_ChokeSlam",
    "Gravmaul_Kick",
    "Gravmaul_Throttle",
};

// First and last weapon type, first and last melee type of each group.
const gmWeaponTypes::WeaponGroup g_weaponGroup[gmWeaponTypes::c_weaponGroupCount] = {
    {3, 27, 0, 2},     // the player robots and their companions
    {28, 47, 3, 6},    // enemy soldiers, vehicles, turrets and drones
    {48, 50, 7, 13},   // Galeth
    {51, 54, 14, 15},  // Skyrend
    {55, 57, 16, 23},  // Gravmaul
    {58, 62, -1, -1},  // Hullox
    {-1, -1, -1, -1},  // nobody
    {63, 63, -1, -1},  // no mask bit builds it
};

namespace gmWeaponTypesImpl {

// The id needs 64 bits because the table goes up to 0x800000000000, which is bit 47. Different ids
// may share a weapon, as 0x400 and 0x800 do with RocketLauncher1, so a weapon type does not lead
// back to a single id.
struct GizmiteWeapon {
  std::uint64_t gizmite;
  gmWeaponTypes::WeaponType main;
  gmWeaponTypes::WeaponType secondary;
};

// Companion ability id, its main weapon, its second weapon.
constexpr GizmiteWeapon c_gizmiteWeapons[] = {
    {0x1ull, gmWeaponTypes::WeaponType_MachineGun1, gmWeaponTypes::WeaponType_MachineGun1S},
    {0x2ull, gmWeaponTypes::WeaponType_MachineGun2, gmWeaponTypes::WeaponType_None},
    {0x4ull, gmWeaponTypes::WeaponType_MachineGun3, gmWeaponTypes::WeaponType_None},
    {0x8ull, gmWeaponTypes::WeaponType_Cannon, gmWeaponTypes::WeaponType_None},
    {0x10ull, gmWeaponTypes::WeaponType_ElectricArc1, gmWeaponTypes::WeaponType_None},
    {0x20ull, gmWeaponTypes::WeaponType_ElectricArc2, gmWeaponTypes::WeaponType_None},
    {0x40ull, gmWeaponTypes::WeaponType_ImpactGun, gmWeaponTypes::WeaponType_None},
    {0x80ull, gmWeaponTypes::WeaponType_RibbonBeam2, gmWeaponTypes::WeaponType_None},
    {0x100ull, gmWeaponTypes::WeaponType_RibbonBeam3, gmWeaponTypes::WeaponType_None},
    {0x200ull, gmWeaponTypes::WeaponType_UltimatePrimary, gmWeaponTypes::WeaponType_None},
    {0x400ull, gmWeaponTypes::WeaponType_RocketLauncher1, gmWeaponTypes::WeaponType_None},
    {0x800ull, gmWeaponTypes::WeaponType_RocketLauncher1, gmWeaponTypes::WeaponType_None},
    {0x1000ull, gmWeaponTypes::WeaponType_DarkVitrion, gmWeaponTypes::WeaponType_None},
    {0x4000ull, gmWeaponTypes::WeaponType_EMPBlast, gmWeaponTypes::WeaponType_None},
    {0x8000ull, gmWeaponTypes::WeaponType_FlakBurst, gmWeaponTypes::WeaponType_None},
    {0x10000ull, gmWeaponTypes::WeaponType_GrenadeLauncher, gmWeaponTypes::WeaponType_None},
    {0x20000ull, gmWeaponTypes::WeaponType_HomingMissile1, gmWeaponTypes::WeaponType_None},
    {0x40000ull, gmWeaponTypes::WeaponType_LimpetMine, gmWeaponTypes::WeaponType_None},
    {0x80000ull, gmWeaponTypes::WeaponType_DropMine, gmWeaponTypes::WeaponType_None},
    {0x100000ull, gmWeaponTypes::WeaponType_SniperRifle, gmWeaponTypes::WeaponType_None},
    {0x200000ull, gmWeaponTypes::WeaponType_VortexCannon, gmWeaponTypes::WeaponType_None},
    {0x400000ull, gmWeaponTypes::WeaponType_UltimateSecondary, gmWeaponTypes::WeaponType_None},
    {0x4000000ull, gmWeaponTypes::WeaponType_Scrambler, gmWeaponTypes::WeaponType_None},
    {0x100000000ull, gmWeaponTypes::WeaponType_MachineGun1, gmWeaponTypes::WeaponType_None},
    {0x40000000000ull, gmWeaponTypes::WeaponType_TractorBeam, gmWeaponTypes::WeaponType_None},
    {0x800000000000ull, gmWeaponTypes::WeaponType_HomingMissile2, gmWeaponTypes::WeaponType_None},
};

}  // namespace gmWeaponTypesImpl

// Indexes the table directly, so the type must be 0 to 67; WeaponType_None has to be sorted out by
// the caller, as CreateWeapon does with its range check.
const char* gmWeaponTypes::GetWeaponStringFromType(WeaponType type) {
  return g_weaponNames[type];
}

// The same holds here: CreateMelee checks the type's range before it asks for the name.
const char* gmWeaponTypes::GetMeleeStringFromType(MeleeType type) {
  return g_meleeNames[type];
}

const gmWeaponTypes::WeaponGroup* gmWeaponTypes::GetWeaponGroup(WeaponGroupType group) {
  // A group number outside the table is a fatal error rather than a null result, which is why
  // callers use the returned pointer without testing it.
  if (group < 0 || group >= c_weaponGroupCount) qorFatalErrorMinimal();
  return &g_weaponGroup[group];
}

// Compares the whole id, not single bits, so 0x3 matches neither 0x1 nor 0x2 and gives
// WeaponType_None. With `secondary` set, 0x1 gives MachineGun1S, while 0x2 gives WeaponType_None
// because its row has no second weapon. The result therefore needs a check before it is used as an
// index.
gmWeaponTypes::WeaponType gmWeaponTypes::GizmiteWeaponToWeaponType(std::uint64_t gizmite, bool secondary) {
  for (const gmWeaponTypesImpl::GizmiteWeapon& row : gmWeaponTypesImpl::c_gizmiteWeapons) {
    if (row.gizmite == gizmite) return secondary ? row.secondary : row.main;
  }
  return WeaponType_None;
}
