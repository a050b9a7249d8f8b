/*
 * Turns a weapon type into the objects that serve it. The row that Find returns goes to
 * CreateLogic and CreateManager, and its damage kind to CreateDamage; none of these three uses
 * another's result, so they can be called in any order. Each call makes a new object and stores no
 * pointer to it here, so the caller has to keep what it gets. The attributes come back with their
 * default values, since LoadAttribute is not called here. The table is constant and is the only
 * data the methods share.
 */
#include "game/weapons/attributes/GM_WeaponKinds.h"

#include "game/weapons/GM_WeaponLogicAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Area.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_AreaFlakBurst.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Cannon.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Direct.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_DirectChargeUp.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_DirectContinuous.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_EMP.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Mine.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Beam.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_FlakBurst.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_GrenadeLauncher.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_HomingMissile.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Launcher.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Mortar.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_RibbonBeam.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightProjectile.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightRocket.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_TwistRocket.h"
#include "game/weapons/artillery/GM_ArtilleryManager.h"
#include "game/weapons/electricarc/GM_ElectricArcManager.h"
#include "game/weapons/energyblast/GM_EnergyBlastManager.h"
#include "game/weapons/energyblastarea/GM_EnergyBlastAreaManager.h"
#include "game/weapons/explosions/GM_EMPManager.h"
#include "game/weapons/explosions/GM_ExplosionManager.h"
#include "game/weapons/flakburst/GM_FlakBurstManager.h"
#include "game/weapons/homingmissile/GM_HomingMissileManager.h"
#include "game/weapons/launcher/GM_LauncherManager_Cannon.h"
#include "game/weapons/launcher/GM_LauncherManager_DarkVitrion.h"
#include "game/weapons/launcher/GM_LauncherManager_DropMine.h"
#include "game/weapons/launcher/GM_LauncherManager_ImpactGun.h"
#include "game/weapons/launcher/GM_LauncherManager_LimpetMine.h"
#include "game/weapons/launcher/GM_LauncherManager_Scrambler.h"
#include "game/weapons/launcher/GM_LauncherManager_UltimateSecondary.h"
#include "game/weapons/launcher/GM_LauncherManager_VortexCannon.h"
#include "game/weapons/machinegun/GM_MachineGunManager.h"
#include "game/weapons/missile/GM_MissileManager.h"
#include "game/weapons/plasmacannon/GM_PlasmaCannonManager.h"
#include "game/weapons/plasmacannonarea/GM_PlasmaCannonAreaManager.h"
#include "game/weapons/ribbonbeam/GM_RibbonBeamManager.h"
#include "game/weapons/rocketlauncher/GM_RocketLauncherManager.h"
#include "game/weapons/sniperrifle/GM_SniperRifleManager.h"
#include "game/weapons/testweapon/GM_TestWeaponManager.h"
#include "game/weapons/tractorbeam/GM_TractorBeamManager.h"

namespace gmWeaponKindsImpl {

using K = gmWeaponKinds;
using WT = gmWeaponTypes;

// Logic_None is the last enumerator, not 0. A launcher slot left out of a row would be
// zero-initialised to Logic_Base and get a plain attribute object, so empty slots have to be
// written out as N.
constexpr K::LogicKind N = K::Logic_None;
// Damage_None is 0, so here, unlike with the logic kinds, an omitted entry does mean none. The
// launcher rows have it as their own damage, because their damages sit in the two slots.
constexpr K::DamageKind D0 = K::Damage_None;
// Short names for the hit type column; the sniper, EMP and tractor beam hit types are written in
// full in their rows. The hit type does not follow from the damage kind, so it must be chosen for
// each row: Damage_Area appears with all three of these.
constexpr WT::HitType H8 = WT::HitType_Bullet;
constexpr WT::HitType H10 = WT::HitType_Blast;
constexpr WT::HitType H20 = WT::HitType_Explosion;

// Weapon type, logic, damage, launcher sub-logics and sub-damages, hit type, the manager's weapon type.
// clang-format off
constexpr K::Row c_rows[] = {
    {WT::WeaponType_TurretLaserBolt, K::Logic_StraightProjectile, K::Damage_Direct, {N, N}, {D0, D0}, H8, WT::WeaponType_TestWeapon},
    {WT::WeaponType_ExplosionBlast, K::Logic_Base, K::Damage_Area, {N, N}, {D0, D0}, H20, WT::WeaponType_ExplosionBlast},
    {WT::WeaponType_MachineGun1, K::Logic_StraightProjectile, K::Damage_Direct, {N, N}, {D0, D0}, H8, WT::WeaponType_MachineGun1},
    {WT::WeaponType_MachineGun2, K::Logic_StraightProjectile, K::Damage_Direct, {N, N}, {D0, D0}, H8, WT::WeaponType_MachineGun2},
    {WT::WeaponType_MachineGun3, K::Logic_StraightProjectile, K::Damage_DirectChargeUp, {N, N}, {D0, D0}, H8, WT::WeaponType_MachineGun3},
    {WT::WeaponType_RocketLauncher1, K::Logic_TwistRocket, K::Damage_Area, {N, N}, {D0, D0}, H10, WT::WeaponType_RocketLauncher1},
    {WT::WeaponType_HomingMissile1, K::Logic_HomingMissile, K::Damage_Area, {N, N}, {D0, D0}, H8, WT::WeaponType_HomingMissile1},
    {WT::WeaponType_HomingMissile2, K::Logic_HomingMissile, K::Damage_Area, {N, N}, {D0, D0}, H8, WT::WeaponType_HomingMissile2},
    {WT::WeaponType_RibbonBeam2, K::Logic_RibbonBeam, K::Damage_DirectContinuous, {N, N}, {D0, D0}, H8, WT::WeaponType_RibbonBeam2},
    {WT::WeaponType_RibbonBeam3, K::Logic_RibbonBeam, K::Damage_DirectContinuous, {N, N}, {D0, D0}, H8, WT::WeaponType_RibbonBeam3},
    {WT::WeaponType_ElectricArc1, K::Logic_Beam, K::Damage_DirectContinuous, {N, N}, {D0, D0}, H8, WT::WeaponType_ElectricArc1},
    {WT::WeaponType_ElectricArc2, K::Logic_Beam, K::Damage_DirectContinuous, {N, N}, {D0, D0}, H8, WT::WeaponType_ElectricArc2},
    {WT::WeaponType_FlakBurst, K::Logic_FlakBurst, K::Damage_AreaFlakBurst, {N, N}, {D0, D0}, H8, WT::WeaponType_FlakBurst},
    {WT::WeaponType_SniperRifle, K::Logic_StraightProjectile, K::Damage_Direct, {N, N}, {D0, D0}, WT::HitType_Sniper, WT::WeaponType_SniperRifle},
    {WT::WeaponType_GrenadeLauncher, K::Logic_GrenadeLauncher, K::Damage_Area, {N, N}, {D0, D0}, H20, WT::WeaponType_GrenadeLauncher},
    {WT::WeaponType_EMPBlast, K::Logic_Base, K::Damage_EMP, {N, N}, {D0, D0}, WT::HitType_EMP, WT::WeaponType_EMPBlast},
    {WT::WeaponType_Cannon, K::Logic_Launcher, D0, {K::Logic_GrenadeLauncher, N}, {K::Damage_Direct, K::Damage_Cannon}, H8, WT::WeaponType_Cannon},
    {WT::WeaponType_ImpactGun, K::Logic_Launcher, D0, {K::Logic_StraightProjectile, K::Logic_StraightProjectile}, {K::Damage_Direct, K::Damage_Direct}, H8, WT::WeaponType_ImpactGun},
    {WT::WeaponType_LimpetMine, K::Logic_Launcher, D0, {K::Logic_GrenadeLauncher, N}, {K::Damage_Mine, D0}, H8, WT::WeaponType_LimpetMine},
    {WT::WeaponType_DropMine, K::Logic_Launcher, D0, {K::Logic_GrenadeLauncher, N}, {K::Damage_Mine, D0}, H8, WT::WeaponType_DropMine},
    {WT::WeaponType_DarkVitrion, K::Logic_Launcher, D0, {K::Logic_GrenadeLauncher, N}, {D0, D0}, H8, WT::WeaponType_DarkVitrion},
    {WT::WeaponType_Scrambler, K::Logic_Launcher, D0, {K::Logic_GrenadeLauncher, N}, {D0, D0}, H8, WT::WeaponType_Scrambler},
    {WT::WeaponType_TractorBeam, K::Logic_Beam, K::Damage_DirectContinuous, {N, N}, {D0, D0}, WT::HitType_TractorBeam, WT::WeaponType_TractorBeam},
    {WT::WeaponType_VortexCannon, K::Logic_Launcher, D0, {N, N}, {D0, D0}, H8, WT::WeaponType_VortexCannon},
    {WT::WeaponType_UltimatePrimary, K::Logic_StraightProjectile, K::Damage_Direct, {N, N}, {D0, D0}, H8, WT::WeaponType_UltimatePrimary},
    {WT::WeaponType_UltimateSecondary, K::Logic_Launcher, D0, {K::Logic_StraightProjectile, N}, {K::Damage_Direct, D0}, H10, WT::WeaponType_UltimateSecondary},
    {WT::WeaponType_MachineGun1S, K::Logic_StraightProjectile, K::Damage_Direct, {N, N}, {D0, D0}, H8, WT::WeaponType_MachineGun1S},
    {WT::WeaponType_LaserLG, K::Logic_StraightProjectile, K::Damage_Direct, {N, N}, {D0, D0}, H8, WT::WeaponType_LaserLG},
    {WT::WeaponType_LaserMG, K::Logic_StraightProjectile, K::Damage_Direct, {N, N}, {D0, D0}, H8, WT::WeaponType_LaserMG},
    {WT::WeaponType_LaserHG, K::Logic_StraightProjectile, K::Damage_Direct, {N, N}, {D0, D0}, H8, WT::WeaponType_LaserHG},
    {WT::WeaponType_LaserSarge, K::Logic_StraightProjectile, K::Damage_Direct, {N, N}, {D0, D0}, H8, WT::WeaponType_LaserSarge},
    {WT::WeaponType_LaserSniper, K::Logic_StraightProjectile, K::Damage_Direct, {N, N}, {D0, D0}, H8, WT::WeaponType_LaserSniper},
    {WT::WeaponType_LaserShieldArm, K::Logic_StraightProjectile, K::Damage_Direct, {N, N}, {D0, D0}, H8, WT::WeaponType_LaserShieldArm},
    {WT::WeaponType_LaserTankSpider, K::Logic_StraightProjectile, K::Damage_Direct, {N, N}, {D0, D0}, H8, WT::WeaponType_LaserTankSpider},
    {WT::WeaponType_LaserTurret, K::Logic_StraightProjectile, K::Damage_Direct, {N, N}, {D0, D0}, H8, WT::WeaponType_LaserTurret},
    {WT::WeaponType_LaserSentryDrone, K::Logic_StraightProjectile, K::Damage_Direct, {N, N}, {D0, D0}, H8, WT::WeaponType_LaserSentryDrone},
    {WT::WeaponType_MachineGunJetBike, K::Logic_StraightProjectile, K::Damage_Direct, {N, N}, {D0, D0}, H8, WT::WeaponType_MachineGunJetBike},
    {WT::WeaponType_SniperJS, K::Logic_StraightProjectile, K::Damage_Direct, {N, N}, {D0, D0}, WT::HitType_Sniper, WT::WeaponType_SniperJS},
    {WT::WeaponType_Mortar, K::Logic_Mortar, K::Damage_Area, {N, N}, {D0, D0}, H20, WT::WeaponType_Mortar},
    {WT::WeaponType_GrenadeJS, K::Logic_GrenadeLauncher, K::Damage_Area, {N, N}, {D0, D0}, H10, WT::WeaponType_GrenadeJS},
    {WT::WeaponType_GrenadeMG, K::Logic_GrenadeLauncher, K::Damage_Area, {N, N}, {D0, D0}, H20, WT::WeaponType_GrenadeMG},
    {WT::WeaponType_GrenadeGuerrilla, K::Logic_Mortar, K::Damage_EMP, {N, N}, {D0, D0}, WT::HitType_EMP, WT::WeaponType_GrenadeGuerrilla},
    {WT::WeaponType_Flare, K::Logic_Mortar, K::Damage_Direct, {N, N}, {D0, D0}, H8, WT::WeaponType_Flare},
    {WT::WeaponType_MissileHG, K::Logic_HomingMissile, K::Damage_Area, {N, N}, {D0, D0}, H8, WT::WeaponType_HomingMissile2},
    {WT::WeaponType_MissileSarge, K::Logic_StraightRocket, K::Damage_Area, {N, N}, {D0, D0}, H8, WT::WeaponType_MissileSarge},
    {WT::WeaponType_PlasmaCannon1, K::Logic_Beam, K::Damage_Direct, {N, N}, {D0, D0}, H10, WT::WeaponType_PlasmaCannon1},
    {WT::WeaponType_GltWristLaser, K::Logic_StraightProjectile, K::Damage_Direct, {N, N}, {D0, D0}, H8, WT::WeaponType_GltWristLaser},
    {WT::WeaponType_GltMachineGun, K::Logic_StraightProjectile, K::Damage_Direct, {N, N}, {D0, D0}, H8, WT::WeaponType_GltMachineGun},
    {WT::WeaponType_GltMissile, K::Logic_HomingMissile, K::Damage_Area, {N, N}, {D0, D0}, H8, WT::WeaponType_HomingMissile2},
    {WT::WeaponType_SkyrendLaser, K::Logic_StraightProjectile, K::Damage_Direct, {N, N}, {D0, D0}, H8, WT::WeaponType_SkyrendLaser},
    {WT::WeaponType_SkyrendMissile, K::Logic_StraightRocket, K::Damage_Area, {N, N}, {D0, D0}, H8, WT::WeaponType_SkyrendMissile},
    {WT::WeaponType_SkyrendCannon, K::Logic_Beam, K::Damage_Area, {N, N}, {D0, D0}, H10, WT::WeaponType_SkyrendCannon},
    {WT::WeaponType_GravmaulLaser, K::Logic_StraightProjectile, K::Damage_Direct, {N, N}, {D0, D0}, H8, WT::WeaponType_GravmaulLaser},
    {WT::WeaponType_GravmaulCannon, K::Logic_StraightProjectile, K::Damage_Area, {N, N}, {D0, D0}, H10, WT::WeaponType_GravmaulCannon},
    {WT::WeaponType_GravmaulMortar, K::Logic_Mortar, K::Damage_Area, {N, N}, {D0, D0}, H10, WT::WeaponType_GravmaulMortar},
    {WT::WeaponType_HulloxLaser, K::Logic_StraightProjectile, K::Damage_Direct, {N, N}, {D0, D0}, H8, WT::WeaponType_HulloxLaser},
    {WT::WeaponType_HulloxHomingMissile, K::Logic_HomingMissile, K::Damage_Area, {N, N}, {D0, D0}, H8, WT::WeaponType_HomingMissile2},
    {WT::WeaponType_HulloxBurningBeam, K::Logic_GrenadeLauncher, K::Damage_Area, {N, N}, {D0, D0}, H10, WT::WeaponType_HulloxBurningBeam},
    {WT::WeaponType_HulloxBBExplosion, K::Logic_Base, K::Damage_Area, {N, N}, {D0, D0}, H20, WT::WeaponType_HulloxBBExplosion},
    {WT::WeaponType_HulloxMortar, K::Logic_Mortar, K::Damage_Area, {N, N}, {D0, D0}, H10, WT::WeaponType_HulloxMortar},
};
// clang-format on

gmWeaponLogicAttribute* CreateLogicKind(K::LogicKind kind) {
  // Makes the outer object only: a launcher's slots are filled from the row afterwards, by
  // CreateLogic. There is no default label, so a compiler that checks switches over enums can
  // point out a kind added without a case; at run time such a kind would end at the null below.
  switch (kind) {
    // ExplosionBlast, EMPBlast and HulloxBBExplosion use the base class itself, so it has to stay
    // instantiable: a pure virtual method added to gmWeaponLogicAttribute would break this line.
    case K::Logic_Base:
      return new gmWeaponLogicAttribute;
    case K::Logic_StraightProjectile:
      return new gmWeaponLogicAttribute_StraightProjectile;
    case K::Logic_StraightRocket:
      return new gmWeaponLogicAttribute_StraightRocket;
    case K::Logic_TwistRocket:
      return new gmWeaponLogicAttribute_TwistRocket;
    case K::Logic_HomingMissile:
      return new gmWeaponLogicAttribute_HomingMissile;
    case K::Logic_Beam:
      return new gmWeaponLogicAttribute_Beam;
    case K::Logic_RibbonBeam:
      return new gmWeaponLogicAttribute_RibbonBeam;
    case K::Logic_FlakBurst:
      return new gmWeaponLogicAttribute_FlakBurst;
    case K::Logic_GrenadeLauncher:
      return new gmWeaponLogicAttribute_GrenadeLauncher;
    case K::Logic_Mortar:
      return new gmWeaponLogicAttribute_Mortar;
    case K::Logic_Launcher:
      return new gmWeaponLogicAttribute_Launcher;
    // Reached for a launcher's empty slots; no row has it as its own logic.
    case K::Logic_None:
      break;
  }
  return nullptr;
}

}  // namespace gmWeaponKindsImpl

// Scans the table from the top and stops at the first match, so a second row for the same type
// would have no effect. The result points into the constant table: it stays valid for the whole
// run and must not be deleted. A type that appears only in the manager column, such as
// WeaponType_TestWeapon, gives null.
const gmWeaponKinds::Row* gmWeaponKinds::Find(gmWeaponTypes::WeaponType type) {
  // The reference matters, because the address of the row is returned: a copy would be gone by the
  // time the caller used it.
  for (const Row& row : gmWeaponKindsImpl::c_rows) {
    if (row.type == type) return &row;
  }
  return nullptr;
}

// Builds the row's own logic first, then gives a launcher one logic and one damage for each slot.
// For the cannon this makes a launcher whose slot 0 has grenade launcher logic with direct damage,
// and whose slot 1 has no logic but the cannon damage.
gmWeaponLogicAttribute* gmWeaponKinds::CreateLogic(const Row& row) {
  gmWeaponLogicAttribute* logic = gmWeaponKindsImpl::CreateLogicKind(row.logic);
  // Tests the object built, not the row's kind. The cast of a null pointer is null, so a row
  // without logic skips the loop and returns null. For a logic that is not a launcher the row's
  // slot columns are ignored.
  if (auto* launcher = dynamic_cast<gmWeaponLogicAttribute_Launcher*>(logic)) {
    // The row's slot arrays have two entries each. A c_slotCount above 2 would read past them, so
    // the arrays and the table must grow along with it.
    for (int slot = 0; slot < gmWeaponLogicAttribute_Launcher::c_slotCount; ++slot) {
      // An empty slot passes null, so SetLogic has to accept it; for the vortex cannon both slots
      // do. The call goes to CreateLogicKind and not back to CreateLogic, so launchers nest one
      // level only: Logic_Launcher in a slot would get no sub-attributes of its own.
      launcher->SetLogic(slot, gmWeaponKindsImpl::CreateLogicKind(row.subLogic[slot]));
      // A slot's damage is independent of its logic: slot 0 of DarkVitrion has logic without
      // damage, and slot 1 of the cannon has damage without logic. Code that walks the slots must
      // check each of the two for itself.
      launcher->SetDamage(slot, CreateDamage(row.subDamage[slot]));
    }
  }
  return logic;
}

// Takes a kind rather than a row, so that one method serves both a row's own damage and the
// launcher slots. Among the rows' own damages only the launchers' give null, so null here is a
// normal result and not a failure.
gmWeaponDamageAttribute* gmWeaponKinds::CreateDamage(DamageKind kind) {
  switch (kind) {
    case Damage_Direct:
      return new gmWeaponDamageAttribute_Direct;
    case Damage_DirectChargeUp:
      return new gmWeaponDamageAttribute_DirectChargeUp;
    case Damage_DirectContinuous:
      return new gmWeaponDamageAttribute_DirectContinuous;
    case Damage_Area:
      return new gmWeaponDamageAttribute_Area;
    case Damage_AreaFlakBurst:
      return new gmWeaponDamageAttribute_AreaFlakBurst;
    case Damage_Mine:
      return new gmWeaponDamageAttribute_Mine;
    case Damage_EMP:
      return new gmWeaponDamageAttribute_EMP;
    case Damage_Cannon:
      return new gmWeaponDamageAttribute_Cannon;
    case Damage_None:
      break;
  }
  return nullptr;
}

// Picks the manager class in two stages: the switch for types named outright, then a lookup in the
// data of two manager families. Only row.type is read, so changing a row's logic, hit type or
// manager type does not change which class is built.
gmWeaponManagerBase2* gmWeaponKinds::CreateManager(const Row& row) {
  using WT = gmWeaponTypes;
  switch (row.type) {
    // The braces give the local pointer its own scope; without them the later case labels would
    // jump past its initialisation, which C++ does not allow.
    case WT::WeaponType_TurretLaserBolt: {
      auto* manager = new gmTestWeaponManager;
      // This constructor takes no type, so the type is handed over separately. It is the row's own
      // type, TurretLaserBolt, while the row's managerType is TestWeapon.
      manager->SetBuiltFor(row.type);
      return manager;
    }
    // Five types share one class and are told apart by the type passed in. MachineGunJetBike and
    // GltMachineGun are not among them, despite their names: they go on to the lookups after the
    // switch.
    case WT::WeaponType_MachineGun1:
    case WT::WeaponType_MachineGun2:
    case WT::WeaponType_MachineGun3:
    case WT::WeaponType_UltimatePrimary:
    case WT::WeaponType_MachineGun1S:
      return new gmMachineGunManager(row.type);
    case WT::WeaponType_RocketLauncher1:
      return new gmRocketLauncherManager(gmRocketLauncherManager::Level_0);
    case WT::WeaponType_HomingMissile1:
      return new gmHomingMissileManager(gmHomingMissileManager::Level_0);
    case WT::WeaponType_HomingMissile2:
      return new gmHomingMissileManager(gmHomingMissileManager::Level_1);
    // These three rows share the manager type HomingMissile2 but get Level_2, where HomingMissile2
    // itself gets Level_1. That is why the switch works on row.type: on managerType the two levels
    // could not be told apart. The constructor receives the level alone, not which of the three
    // types asked.
    case WT::WeaponType_MissileHG:
    case WT::WeaponType_GltMissile:
    case WT::WeaponType_HulloxHomingMissile:
      return new gmHomingMissileManager(gmHomingMissileManager::Level_2);
    // These are the two rows with straight rocket logic.
    case WT::WeaponType_MissileSarge:
    case WT::WeaponType_SkyrendMissile:
      return new gmMissileManager(row.type);
    case WT::WeaponType_ElectricArc1:
      return new gmElectricArcManager(gmElectricArcManager::Level_0);
    case WT::WeaponType_ElectricArc2:
      return new gmElectricArcManager(gmElectricArcManager::Level_1);
    case WT::WeaponType_PlasmaCannon1:
      return new gmPlasmaCannonManager(row.type);
    // Has the same beam logic and hit type as PlasmaCannon1, but area damage in place of direct,
    // and a manager class of its own.
    case WT::WeaponType_SkyrendCannon:
      return new gmPlasmaCannonAreaManager(row.type);
    // The one straight projectile row with area damage.
    case WT::WeaponType_GravmaulCannon:
      return new gmEnergyBlastAreaManager(row.type);
    case WT::WeaponType_EMPBlast:
      return new gmEMPManager;
    case WT::WeaponType_SniperRifle:
    case WT::WeaponType_SniperJS:
      return new gmSniperRifleManager(row.type);
    case WT::WeaponType_RibbonBeam2:
    case WT::WeaponType_RibbonBeam3:
      return new gmRibbonBeamManager(row.type);
    case WT::WeaponType_FlakBurst:
      return new gmFlakBurstManager(gmFlakBurstManager::Level_0);
    case WT::WeaponType_ExplosionBlast:
    case WT::WeaponType_HulloxBBExplosion:
      return new gmExplosionManager(row.type);
    case WT::WeaponType_TractorBeam:
      return new gmTractorBeamManager(row.type);
    // From here each launcher type has its own class, and no constructor needs the type.
    // LimpetMine and DropMine have the same logic, slots and hit type in the table, so the class
    // chosen here is what sets them apart. A new Logic_Launcher row needs its own case as well.
    case WT::WeaponType_Cannon:
      return new gmLauncherManager_Cannon;
    case WT::WeaponType_ImpactGun:
      return new gmLauncherManager_ImpactGun;
    case WT::WeaponType_LimpetMine:
      return new gmLauncherManager_LimpetMine;
    case WT::WeaponType_DropMine:
      return new gmLauncherManager_DropMine;
    case WT::WeaponType_DarkVitrion:
      return new gmLauncherManager_DarkVitrion;
    case WT::WeaponType_Scrambler:
      return new gmLauncherManager_Scrambler;
    case WT::WeaponType_UltimateSecondary:
      return new gmLauncherManager_UltimateSecondary;
    case WT::WeaponType_VortexCannon:
      return new gmLauncherManager_VortexCannon;
    // Leaves the switch but not the method. The rows that get here have straight projectile,
    // grenade launcher or mortar logic.
    default:
      break;
  }
  // The manager is built only once its family is known to have data for the type. A new type of
  // either family therefore needs an entry in that data and no case above. This family is asked
  // first, so a type found in both would get the energy blast manager.
  if (gmEnergyBlastManager::FindTypeData(row.type) != nullptr) return new gmEnergyBlastManager(row.type);
  if (gmArtilleryManager::FindTypeData(row.type) != nullptr) return new gmArtilleryManager(row.type);
  // Every row of the table has its family; a row added without one makes no manager.
  return nullptr;
}
