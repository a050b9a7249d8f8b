/*
 * Holds one record per weapon type and turns its counts into a running manager. Counts come first,
 * from the projectile table and from callers. CreateWeaponGroup then loads the attribute database
 * and walks the type ranges of the groups asked for, and CreateWeapon loads the tuning and starts
 * a manager for each counted type without one. Update, UpdateEffects and Reset go over the same
 * records; DestroyManager empties them, freeing managers built here and only letting go of lent
 * ones.
 */
#include "game/weapons/GM_WeaponSystem2.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_Object.h"
#include "foundation/util/UT_MemoryProfile.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameBonusModifiers.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/flow/metagame/GM_MetaGameStaticData.h"
#include "game/weapons/damage/GM_AreaDamageSystem.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponLogicAttribute.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/attributes/GM_MeleeAttribute.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponAttributeDatabase.h"
#include "game/weapons/attributes/GM_WeaponAttributeReader.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute.h"
#include "game/weapons/attributes/GM_WeaponKinds.h"

#include <algorithm>

gmWeaponSystem2* gmWeaponSystem2::s_instance = nullptr;

namespace gmWeaponSystem2Impl {

using WT = gmWeaponTypes;

struct ProjectileCount {
  WT::WeaponType type;
  int count;
};

// The projectiles each type's manager pools; every other type has none.
constexpr ProjectileCount c_projectileCounts[] = {
    {WT::WeaponType_TurretLaserBolt, 5},    {WT::WeaponType_ExplosionBlast, 8},
    {WT::WeaponType_RocketLauncher1, 8},    {WT::WeaponType_UltimatePrimary, 8},
    {WT::WeaponType_GrenadeGuerrilla, 8},   {WT::WeaponType_MachineGun1, 12},
    {WT::WeaponType_MachineGun2, 12},       {WT::WeaponType_MachineGun3, 12},
    {WT::WeaponType_LaserTankSpider, 12},   {WT::WeaponType_Mortar, 12},
    {WT::WeaponType_HomingMissile1, 4},     {WT::WeaponType_HomingMissile2, 4},
    {WT::WeaponType_FlakBurst, 4},          {WT::WeaponType_LimpetMine, 4},
    {WT::WeaponType_DropMine, 4},           {WT::WeaponType_UltimateSecondary, 4},
    {WT::WeaponType_SniperJS, 4},           {WT::WeaponType_GltMissile, 4},
    {WT::WeaponType_RibbonBeam2, 1},        {WT::WeaponType_RibbonBeam3, 1},
    {WT::WeaponType_ElectricArc1, 1},       {WT::WeaponType_ElectricArc2, 1},
    {WT::WeaponType_EMPBlast, 1},           {WT::WeaponType_Scrambler, 1},
    {WT::WeaponType_TractorBeam, 1},        {WT::WeaponType_VortexCannon, 1},
    {WT::WeaponType_SniperRifle, 6},        {WT::WeaponType_Cannon, 6},
    {WT::WeaponType_ImpactGun, 6},          {WT::WeaponType_MachineGun1S, 6},
    {WT::WeaponType_MachineGunJetBike, 6},  {WT::WeaponType_GrenadeJS, 6},
    {WT::WeaponType_GrenadeMG, 6},          {WT::WeaponType_Flare, 6},
    {WT::WeaponType_MissileHG, 6},          {WT::WeaponType_MissileSarge, 6},
    {WT::WeaponType_GltWristLaser, 6},      {WT::WeaponType_GrenadeLauncher, 10},
    {WT::WeaponType_LaserSarge, 10},        {WT::WeaponType_LaserSniper, 10},
    {WT::WeaponType_LaserTankHeavy, 10},    {WT::WeaponType_LaserSentryDrone, 10},
    {WT::WeaponType_PlasmaCannon1, 10},     {WT::WeaponType_GravmaulLaser, 10},
    {WT::WeaponType_DarkVitrion, 2},        {WT::WeaponType_SkyrendCannon, 2},
    {WT::WeaponType_GravmaulCannon, 2},     {WT::WeaponType_LaserLG, 16},
    {WT::WeaponType_SkyrendMissile, 16},    {WT::WeaponType_GravmaulMortar, 16},
    {WT::WeaponType_HulloxMortar, 16},      {WT::WeaponType_LaserMG, 14},
    {WT::WeaponType_LaserHG, 14},           {WT::WeaponType_LaserShieldArm, 30},
    {WT::WeaponType_LaserTurret, 24},       {WT::WeaponType_GltMachineGun, 26},
    {WT::WeaponType_SkyrendLaser, 20},      {WT::WeaponType_HulloxLaser, 20},
    {WT::WeaponType_HulloxBBExplosion, 25},
};

// Episode 3 loaded from its alternative directory lengthens the rockets' reach.
constexpr int c_longRangeEpisode = 3;
// Multiplies the companions' bonus rather than replacing it: a bonus of 1.1 gives 1.1 * 1.77 =
// 1.947.
constexpr float c_longRangeFactor = 1.77f;

// Takes an int so that loop counters and enum values can both be tested; WeaponType_None, which is
// -1, fails here before it can index a record.
bool InTable(int type) {
  return type >= 0 && type < WT::c_weaponTypeCount;
}

}  // namespace gmWeaponSystem2Impl

gmWeaponSystem2::gmWeaponSystem2() {
  InitialiseWeaponsResource();
  s_instance = this;
}

gmWeaponSystem2::~gmWeaponSystem2() {
  // Cleared only when it still names this object, so destroying an older system leaves a newer one
  // reachable.
  if (s_instance == this) s_instance = nullptr;
  // What a caller left built (it should have shut down) is freed rather than lost.
  for (Record& record : m_records) DestroyManager(record);
  for (gmMeleeAttribute*& melee : m_melee) {
    delete melee;
    melee = nullptr;
  }
  delete m_areaDamageSystem;
  delete m_database;
}

void gmWeaponSystem2::Startup() {
  // A second call keeps the system already made; after Shutdown the pointer is null again and a
  // new one is made.
  if (m_areaDamageSystem != nullptr) return;
  m_areaDamageSystem = new gmAreaDamageSystem;
  m_areaDamageSystem->Startup(20, 10);
}

// Empties a record's manager and tuning but leaves its counts alone. A manager lent through
// SetWeaponManager is neither shut down nor deleted, since it belongs to its caller. The tuning
// goes last because the manager was given a pointer to it at Startup. On an empty record this does
// nothing.
void gmWeaponSystem2::DestroyManager(Record& record) {
  if (record.manager != nullptr && record.ownsManager) {
    record.manager->Shutdown();
    delete record.manager;
  }
  record.manager = nullptr;
  record.ownsManager = false;
  delete record.attribute;
  record.attribute = nullptr;
}

void gmWeaponSystem2::Shutdown() {
  for (Record& record : m_records) {
    // Only the weapon count drops to 0. The projectile count stays, so building again needs new
    // weapon counts but no new InitialiseWeaponsResource.
    record.weaponCount = 0;
    DestroyManager(record);
  }
  for (gmMeleeAttribute*& melee : m_melee) {
    delete melee;
    melee = nullptr;
  }
  if (m_areaDamageSystem != nullptr) {
    m_areaDamageSystem->Shutdown();
    delete m_areaDamageSystem;
    m_areaDamageSystem = nullptr;
  }
}

// The counts are cleared first because the table lists only types with projectiles; a type without
// a row, such as HulloxHomingMissile, stays at 0. Weapon counts already asked for are lost too.
void gmWeaponSystem2::InitialiseWeaponsResource() {
  for (Record& record : m_records) {
    record.projectileCount = 0;
    record.weaponCount = 0;
  }
  for (const auto& row : gmWeaponSystem2Impl::c_projectileCounts) m_records[row.type].projectileCount = row.count;
}

// Lets several users of a type add up their needs: calls with 3 and 2 leave 5. The sum is read
// when CreateWeapon builds the manager, so later additions do not enlarge its pool.
void gmWeaponSystem2::IncreaseWeaponCount(gmWeaponTypes::WeaponType type, int count) {
  if (gmWeaponSystem2Impl::InTable(type)) m_records[type].weaponCount += count;
}

void gmWeaponSystem2::SetWeaponCount(gmWeaponTypes::WeaponType type, int count) {
  if (gmWeaponSystem2Impl::InTable(type)) m_records[type].weaponCount = count;
}

int gmWeaponSystem2::GetWeaponCount(gmWeaponTypes::WeaponType type) const {
  return gmWeaponSystem2Impl::InTable(type) ? m_records[type].weaponCount : 0;
}

int gmWeaponSystem2::GetProjectileCount(gmWeaponTypes::WeaponType type) const {
  return gmWeaponSystem2Impl::InTable(type) ? m_records[type].projectileCount : 0;
}

void gmWeaponSystem2::SetProjectileCount(gmWeaponTypes::WeaponType type, int count) {
  if (gmWeaponSystem2Impl::InTable(type)) m_records[type].projectileCount = count;
}

gmWeaponManagerBase2* gmWeaponSystem2::GetWeaponManager(gmWeaponTypes::WeaponType type) const {
  return gmWeaponSystem2Impl::InTable(type) ? m_records[type].manager : nullptr;
}

void gmWeaponSystem2::SetWeaponManager(gmWeaponTypes::WeaponType type, gmWeaponManagerBase2* manager) {
  if (!gmWeaponSystem2Impl::InTable(type)) return;
  Record& record = m_records[type];
  // Setting the manager already there changes nothing, ownership included; going on would destroy
  // a manager the system built and then store the dead pointer.
  if (record.manager == manager) return;
  DestroyManager(record);
  // DestroyManager left ownsManager false, so this one counts as lent. The type's tuning is gone
  // as well, and GetWeaponAttribute gives null. The caller must keep the manager alive until it is
  // taken out again, because Update and Reset reach it through the record.
  record.manager = manager;
}

gmWeaponAttribute* gmWeaponSystem2::GetWeaponAttribute(gmWeaponTypes::WeaponType type) const {
  return gmWeaponSystem2Impl::InTable(type) ? m_records[type].attribute : nullptr;
}

gmMeleeAttribute* gmWeaponSystem2::GetMeleeAttribute(gmWeaponTypes::MeleeType type) const {
  return type >= 0 && type < gmWeaponTypes::c_meleeTypeCount ? m_melee[type] : nullptr;
}

float gmWeaponSystem2::GetMeleeDamage(gmWeaponTypes::MeleeType type, int attack) const {
  return m_melee[type]->attackDamage[attack];
}

// Goes by the manager the weapon itself names, not by its type's record, so it works even when the
// record holds a different manager. A null weapon or one without a manager is ignored.
void gmWeaponSystem2::ReclaimWeapon(gmWeaponBase2* weapon) {
  if (weapon != nullptr && weapon->GetWeaponManager() != nullptr) weapon->GetWeaponManager()->ReclaimWeapon(weapon);
}

// A mask of 0x5, for example, builds the explosions, the player group with its range multiplier,
// and the enemy group. Weapon counts must be set before the call: a type still at 0 gets no
// manager, though a later call can add it.
void gmWeaponSystem2::CreateWeaponGroup(int groupMask) {
  using WT = gmWeaponTypes;
  m_createdGroups |= groupMask;
  ++m_createCalls;
  // The database exists only from here to the end of the call. CreateWeapon and CreateMelee give
  // up without it, so calling them at other times builds nothing.
  if (m_database == nullptr) {
    m_database = new gmWeaponAttributeDatabase;
    m_database->Load(gmWeaponAttributeDatabase::c_fileName);
  }
  // Every level has the explosions' manager.
  SetWeaponCount(WT::WeaponType_ExplosionBlast, 1);
  // This type lies outside the groups' ranges, so it is built as a range of one, which also skips
  // it when an earlier call made it.
  CreateWeaponsInRange(WT::WeaponType_ExplosionBlast, WT::WeaponType_ExplosionBlast);
  if ((groupMask & 0x1) != 0) {
    CreateGroup(WT::WeaponGroup_Player);
    const WT::WeaponGroup* group = WT::GetWeaponGroup(WT::WeaponGroup_Player);
    // Has to follow CreateGroup, because the multiplier goes into the logic attributes that the
    // build creates.
    ModifyWeaponRange(static_cast<WT::WeaponType>(group->firstWeapon), static_cast<WT::WeaponType>(group->lastWeapon));
  }
  if ((groupMask & 0x4) != 0) CreateGroup(WT::WeaponGroup_Enemy);
  if ((groupMask & 0x8) != 0) CreateGroup(WT::WeaponGroup_Galeth);
  if ((groupMask & 0x10) != 0) CreateGroup(WT::WeaponGroup_Skyrend);
  if ((groupMask & 0x20) != 0) CreateGroup(WT::WeaponGroup_Gravmaul);
  if ((groupMask & 0x40) != 0) {
    // Set before the group is built, or CreateWeapon would refuse the type for a count of 0. Any
    // count asked for earlier is replaced.
    SetWeaponCount(WT::WeaponType_HulloxBBExplosion, 1);
    CreateGroup(WT::WeaponGroup_Hullox);
  } else {
    SetWeaponCount(WT::WeaponType_HulloxBBExplosion, 0);
  }
  delete m_database;
  m_database = nullptr;
}

void gmWeaponSystem2::CreateGroup(gmWeaponTypes::WeaponGroupType groupType) {
  using WT = gmWeaponTypes;
  const WT::WeaponGroup* group = WT::GetWeaponGroup(groupType);
  // A first index of -1 marks a missing half: the Hullox group has weapons 58 to 62 and no melee
  // attacks.
  if (group->firstWeapon >= 0)
    CreateWeaponsInRange(static_cast<WT::WeaponType>(group->firstWeapon),
                         static_cast<WT::WeaponType>(group->lastWeapon));
  if (group->firstMelee >= 0)
    CreateMeleeInRange(static_cast<WT::MeleeType>(group->firstMelee), static_cast<WT::MeleeType>(group->lastMelee));
}

void gmWeaponSystem2::CreateWeaponsInRange(gmWeaponTypes::WeaponType first, gmWeaponTypes::WeaponType last) {
  for (int type = std::max(0, static_cast<int>(first)); type <= last && type < gmWeaponTypes::c_weaponTypeCount;
       ++type) {
    // A lent manager counts too, so the caller's manager is not overwritten by a built one.
    if (m_records[type].manager != nullptr) continue;
    utMemoryProfile profile;
    profile.BeginProfile(gmWeaponTypes::GetWeaponStringFromType(static_cast<gmWeaponTypes::WeaponType>(type)));
    CreateWeapon(static_cast<gmWeaponTypes::WeaponType>(type));
    profile.EndProfile(false);
  }
}

void gmWeaponSystem2::CreateMeleeInRange(gmWeaponTypes::MeleeType first, gmWeaponTypes::MeleeType last) {
  for (int type = std::max(0, static_cast<int>(first)); type <= last && type < gmWeaponTypes::c_meleeTypeCount;
       ++type) {
    if (m_melee[type] != nullptr) continue;
    utMemoryProfile profile;
    profile.BeginProfile(gmWeaponTypes::GetMeleeStringFromType(static_cast<gmWeaponTypes::MeleeType>(type)));
    CreateMelee(static_cast<gmWeaponTypes::MeleeType>(type));
    profile.EndProfile(false);
  }
}

// The checks for a count, a database record and a kinds row come before the record is touched, so
// a refused type keeps its state. The manager pointer is overwritten further down, so the type
// must not have a manager yet; CreateWeaponsInRange sees to that.
bool gmWeaponSystem2::CreateWeapon(gmWeaponTypes::WeaponType type) {
  if (!gmWeaponSystem2Impl::InTable(type) || m_database == nullptr) return false;
  Record& record = m_records[type];
  if (record.weaponCount <= 0) return false;
  const char* name = gmWeaponTypes::GetWeaponStringFromType(type);
  dbObject* object = m_database->GetWeaponAttribute(name);
  if (object == nullptr) return false;
  const gmWeaponKinds::Row* row = gmWeaponKinds::Find(type);
  if (row == nullptr) return false;
  gmWeaponAttributeReader::Scope scope(m_database->GetFileName().c_str(), name);
  // Tuning can be left over from an earlier try that ended without a manager, since that exit
  // keeps it in the record.
  delete record.attribute;
  record.attribute = new gmWeaponAttribute;
  record.attribute->LoadAttribute(object);
  // The kinds row decides which logic and damage objects are made, and the linked records fill
  // them. Where a link is missing, the object stays as constructed; where no object was made, its
  // record is not loaded.
  dbObject* logicObject = gmWeaponAttributeReader::Linked(object, "Logic");
  dbObject* damageObject = gmWeaponAttributeReader::Linked(object, "Damage");
  record.attribute->logicAttribute = gmWeaponKinds::CreateLogic(*row);
  record.attribute->damageAttribute = gmWeaponKinds::CreateDamage(row->damage);
  if (logicObject != nullptr && record.attribute->logicAttribute != nullptr)
    record.attribute->logicAttribute->LoadAttribute(logicObject);
  if (damageObject != nullptr && record.attribute->damageAttribute != nullptr)
    record.attribute->damageAttribute->LoadAttribute(damageObject);
  record.manager = gmWeaponKinds::CreateManager(*row);
  if (record.manager == nullptr) return false;
  record.ownsManager = true;
  // A projectile count raised to 40 arrives here as 30; the table's own counts, at most 30, pass
  // unchanged.
  record.manager->Startup(record.attribute, record.weaponCount, std::min(record.projectileCount, c_maxProjectiles));
  // Needs the projectiles that the family's Startup has just put in the pool.
  record.manager->SetProjectileRadius();
  return true;
}

void gmWeaponSystem2::CreateMelee(gmWeaponTypes::MeleeType type) {
  if (type < 0 || type >= gmWeaponTypes::c_meleeTypeCount || m_melee[type] != nullptr || m_database == nullptr) return;
  const char* name = gmWeaponTypes::GetMeleeStringFromType(type);
  dbObject* object = m_database->GetMeleeAttribute(name);
  if (object == nullptr) return;
  gmWeaponAttributeReader::Scope scope(m_database->GetFileName().c_str(), name);
  // Melee attacks have no counts, so having a database record is enough. Without one the entry
  // stays null, and GetMeleeAttribute returns that.
  m_melee[type] = new gmMeleeAttribute;
  m_melee[type]->LoadAttribute(object);
}

void gmWeaponSystem2::ModifyWeaponRange(gmWeaponTypes::WeaponType first, gmWeaponTypes::WeaponType last) {
  using namespace gmWeaponSystem2Impl;
  float multiplier = 1.0f;
  const gmMetaGameStaticData* tuning = gmMetaGame::GetStaticData();
  // Without the range companion's record there is no bonus to apply.
  if (gmMetaGame::GetBonusModifiers() != nullptr && tuning != nullptr &&
      tuning->GetGizmiteStaticData(gmMetaGameBonusModifiers::c_rangeGizmite) != nullptr)
    multiplier = gmMetaGame::GetBonusModifiers()->GetTotalRangedWeaponDistanceBonusMultiplier();
  const gmMetaGameEpisodeData* episode = gmMetaGame::GetEpisodeData();
  const gmMetaGameProgressData* progress = gmMetaGame::GetProgressData();
  // The two comparisons on the last line are true when the range includes RocketLauncher1, type 6:
  // the player range of 3 to 27 does. The factor then joins the one multiplier handed to the whole
  // range, not to the rockets alone.
  if (episode != nullptr && progress != nullptr && episode->GetEpisode() == c_longRangeEpisode &&
      progress->GetUseAlternativeEpisodeDirectory(c_longRangeEpisode) &&
      first < gmWeaponTypes::WeaponType_HomingMissile1 && last >= gmWeaponTypes::WeaponType_RocketLauncher1)
    multiplier *= c_longRangeFactor;
  m_rangeMultiplier = multiplier;
  for (int type = std::max(0, static_cast<int>(first)); type <= last && InTable(type); ++type) {
    const gmWeaponAttribute* attribute = m_records[type].attribute;
    if (attribute != nullptr && attribute->logicAttribute != nullptr)
      attribute->logicAttribute->SetWeaponRangeMultiplier(multiplier);
  }
}

// Works the multiplier out anew from the bonuses and episode as they are now, for weapons already
// built; otherwise this happens only when CreateWeaponGroup gets bit 0x1.
void gmWeaponSystem2::AdjustWeaponRange() {
  const gmWeaponTypes::WeaponGroup* group = gmWeaponTypes::GetWeaponGroup(gmWeaponTypes::WeaponGroup_Player);
  ModifyWeaponRange(static_cast<gmWeaponTypes::WeaponType>(group->firstWeapon),
                    static_cast<gmWeaponTypes::WeaponType>(group->lastWeapon));
}

void gmWeaponSystem2::Update(float dt) {
  for (Record& record : m_records) {
    if (record.manager != nullptr) record.manager->Update(dt);
  }
}

void gmWeaponSystem2::UpdateEffects() {
  for (Record& record : m_records) {
    if (record.manager != nullptr) record.manager->UpdateEffects();
  }
}

// Managers, tuning and counts stay, so play can go on without another CreateWeaponGroup.
void gmWeaponSystem2::Reset() {
  for (Record& record : m_records) {
    if (record.manager == nullptr) continue;
    record.manager->ResetWeapon();
    record.manager->ReclaimAllProjectile();
    record.manager->ReclaimAllImpact();
  }
}
