/*
 * Runs one weapon type's pools of weapons, projectiles and impacts: it fills them, lends their
 * objects out, updates the active ones and takes them back. The pools are optional, and without
 * one the matching calls do nothing or answer null or zero. Startup stores the attribute that
 * inaccuracy, explosion radius, collision material and shot logic are read from, so it has to come
 * before AddStraightShot. Update drives the simulation each frame, while UpdateEffects is a
 * separate pass that the caller makes. The remaining helpers find effects, measure their memory
 * and play sounds.
 */
#include "game/weapons/GM_WeaponManagerBase2.h"

#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionModel.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_MemoryAllocator.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "game/effects/datadriven/GM_DataDrivenEffect.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectConfig.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightProjectile.h"
#include "game/weapons/logic/GM_WeaponLogic2_StraightProjectile.h"
#include "game/weapons/managers/GM_Weapon2Pool.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

gmWeaponManagerBase2::gmWeaponManagerBase2(gmWeaponTypes::HitType hitType, gmWeaponTypes::WeaponType weaponType,
                                           gmSurfaceImpactManager::gmImpactType impactType)
    : m_weaponType(weaponType), m_hitType(hitType), m_impactType(impactType) {}

// The attribute is only forgotten, not deleted, as the manager does not own it. Shutdown called
// from a destructor runs this class's version, whatever a derived class may override.
gmWeaponManagerBase2::~gmWeaponManagerBase2() {
  m_attribute = nullptr;
  Shutdown();
}

// Creates no pools; those come from CreatePools or from the first Add call.
void gmWeaponManagerBase2::Startup(gmWeaponAttribute* attribute, int, int) {
  m_attribute = attribute;
  // A material type outside 0 to 3 names no material: the family's projectiles make no collision data.
  if (m_attribute != nullptr && m_attribute->GetWeaponMaterialType().empty() && m_weaponType >= 0) {
    // Only a message: startup carries on and the family still fires.
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmWeaponManagerBase2: %s: weapon material type %d names no collision material; its projectiles fly "
        "without collision\n",
        gmWeaponTypes::GetWeaponStringFromType(m_weaponType), m_attribute->weaponMaterialType));
  }
}

// The pointers are nulled because the destructor calls this again after an explicit shutdown, and
// deleting null does nothing.
void gmWeaponManagerBase2::Shutdown() {
  delete m_weaponPool;
  delete m_projectilePool;
  delete m_impactPool;
  m_weaponPool = nullptr;
  m_projectilePool = nullptr;
  m_impactPool = nullptr;
}

// Each flag replaces that pool with a new, empty one, and a false flag leaves the pool as it is.
// Call it before adding objects, since whatever the old pool held is not carried over.
void gmWeaponManagerBase2::CreatePools(bool weapons, bool projectiles, bool impacts) {
  if (weapons) {
    delete m_weaponPool;
    m_weaponPool = new gmWeapon2Pool;
  }
  if (projectiles) {
    delete m_projectilePool;
    m_projectilePool = new gmWeaponProjectile2Pool;
  }
  if (impacts) {
    delete m_impactPool;
    m_impactPool = new gmWeaponImpactPool;
  }
}

// The weapon must not be null. It needs the pointer back to this manager to reserve and reclaim
// projectiles, so that is set before the weapon can be lent out.
void gmWeaponManagerBase2::AddWeapon(gmWeaponBase2* weapon) {
  if (m_weaponPool == nullptr) m_weaponPool = new gmWeapon2Pool;
  weapon->SetWeaponManager(this);
  m_weaponPool->AddWeapon(weapon);
}

void gmWeaponManagerBase2::AddProjectile(gmWeaponProjectileBase2* projectile) {
  if (m_projectilePool == nullptr) m_projectilePool = new gmWeaponProjectile2Pool;
  m_projectilePool->AddProjectile(projectile);
}

void gmWeaponManagerBase2::AddImpact(gmWeaponImpactBase* impact) {
  if (m_impactPool == nullptr) m_impactPool = new gmWeaponImpactPool;
  m_impactPool->AddImpact(impact);
}

int gmWeaponManagerBase2::GetFreeCount() const {
  return m_weaponPool != nullptr ? m_weaponPool->GetFreeWeaponCount() : 0;
}

void gmWeaponManagerBase2::UpdateProjectiles(float dt) {
  if (m_projectilePool == nullptr) return;
  for (gmWeaponProjectileBase2* projectile = m_projectilePool->GetFirstActiveProjectile(); projectile != nullptr;) {
    // The next link first: an ended projectile leaves the active list at once.
    gmWeaponProjectileBase2* next = m_projectilePool->GetNextProjectile(projectile);
    // A false return from Update means the flight is over, and the projectile goes back to the
    // pool.
    if (!projectile->Update(dt)) m_projectilePool->ReleaseProjectile(projectile);
    projectile = next;
  }
}

// The next link is read after Update here, so a weapon must not leave the active list during its
// own update.
void gmWeaponManagerBase2::UpdateWeapons(float dt) {
  if (m_weaponPool == nullptr) return;
  for (gmWeaponBase2* weapon = m_weaponPool->GetFirstActiveWeapon(); weapon != nullptr;
       weapon = m_weaponPool->GetNextWeapon(weapon)) {
    weapon->Update(dt);
  }
}

// Works like UpdateProjectiles: the next link is saved first because a finished impact is released
// inside the loop.
void gmWeaponManagerBase2::UpdateImpacts(float dt) {
  if (m_impactPool == nullptr) return;
  for (gmWeaponImpactBase* impact = m_impactPool->GetFirstActiveImpact(); impact != nullptr;) {
    gmWeaponImpactBase* next = m_impactPool->GetNextImpact(impact);
    if (!impact->Update(dt)) m_impactPool->ReleaseImpact(impact);
    impact = next;
  }
}

// Projectiles move before weapons update, so a shot fired by a weapon's update first moves on the
// next call. Impacts come last, so one reserved by a projectile's hit can start in the same frame.
void gmWeaponManagerBase2::Update(float dt) {
  UpdateProjectiles(dt);
  UpdateWeapons(dt);
  UpdateImpacts(dt);
}

void gmWeaponManagerBase2::UpdateEffects() {
  if (m_projectilePool == nullptr) return;
  for (gmWeaponProjectileBase2* projectile = m_projectilePool->GetFirstActiveProjectile(); projectile != nullptr;
       projectile = m_projectilePool->GetNextProjectile(projectile)) {
    projectile->UpdateEffects();
  }
}

int gmWeaponManagerBase2::GetFreeProjecitleCount(int limit) {
  return m_projectilePool != nullptr ? m_projectilePool->GetFreeProjectileCount(limit) : 0;
}

// Maps a 16-bit random number evenly onto -a to a: with a = 0.2, a draw of 0 gives -0.2 and 65535
// gives 0.2. Each call advances the shared random seed once.
float gmWeaponManagerBase2::Draw(float a) {
  const float r = static_cast<float>(StepRandomSeed() >> 16);
  return -a + (2.0f * a * r) * (1.0f / 65535.0f);
}

// Adds a random vector part to the identity rotation. If only x is drawn, at 0.02, the normalised
// result turns by about 0.04 radians, twice the drawn value.
mlQuaternion gmWeaponManagerBase2::GetInaccuracyOrientation() {
  const float a = m_attribute != nullptr ? m_attribute->inaccuracy : 0.0f;
  // Returning before any draw keeps perfectly accurate weapons from advancing the random sequence.
  if (a <= 0.0f) return mlQuaternionIdentity;
  // Three separate statements fix the order of the draws; as constructor arguments they could be
  // evaluated in any order, and the same seed could then give another rotation.
  const float x = Draw(a);
  const float y = Draw(a);
  const float z = Draw(a);
  mlQuaternion rotation(1.0f, x, y, z);
  rotation.Normalise();
  return rotation;
}

void gmWeaponManagerBase2::ApplyInaccuracy(mlMatrix3x4& muzzle) {
  const float a = m_attribute != nullptr ? m_attribute->inaccuracy : 0.0f;
  if (a <= 0.0f) return;
  muzzle.row0.x += 0.1f * Draw(a);
  muzzle.row0.y += 0.1f * Draw(a);
  muzzle.row0.z += 0.1f * Draw(a);
  muzzle.row0.Normalise();
  // The old third axis is no longer square to the tilted first one, so it serves only to find the
  // second. The third is then rebuilt from two perpendicular unit axes and needs no normalising.
  muzzle.row1 = mlVectorCross(muzzle.row2, muzzle.row0);
  muzzle.row1.Normalise();
  muzzle.row2 = mlVectorCross(muzzle.row0, muzzle.row1);
}

// Reaches only the weapons now lent out; free ones in the pool are not reset.
void gmWeaponManagerBase2::ResetWeapon() {
  if (m_weaponPool == nullptr) return;
  for (gmWeaponBase2* weapon = m_weaponPool->GetFirstActiveWeapon(); weapon != nullptr;
       weapon = m_weaponPool->GetNextWeapon(weapon)) {
    weapon->Reset();
  }
}

void gmWeaponManagerBase2::ReclaimAllProjectile() {
  if (m_projectilePool != nullptr) m_projectilePool->Reset();
}

void gmWeaponManagerBase2::ReclaimAllImpact() {
  if (m_impactPool != nullptr) m_impactPool->Reset();
}

gmWeaponBase2* gmWeaponManagerBase2::ReserveWeapon() {
  return m_weaponPool != nullptr ? m_weaponPool->ReserveFreeWeapon() : nullptr;
}

void gmWeaponManagerBase2::ReclaimWeapon(gmWeaponBase2* weapon) {
  if (m_weaponPool != nullptr) m_weaponPool->ReleaseWeapon(weapon);
}

// Null means that there is no pool or that the pool has nothing to give, so callers must check, as
// gmWeaponBase2::Fire does.
gmWeaponProjectileBase2* gmWeaponManagerBase2::ReserveProjectile() {
  return m_projectilePool != nullptr ? m_projectilePool->ReserveProjectile() : nullptr;
}

void gmWeaponManagerBase2::ReclaimProjectile(gmWeaponProjectileBase2* projectile) {
  if (m_projectilePool != nullptr) m_projectilePool->ReleaseProjectile(projectile);
}

gmWeaponImpactBase* gmWeaponManagerBase2::ReserveImpact() {
  return m_impactPool != nullptr ? m_impactPool->ReserveImpact() : nullptr;
}

void gmWeaponManagerBase2::ReclaimImpact(gmWeaponImpactBase* impact) {
  if (m_impactPool != nullptr) m_impactPool->ReleaseImpact(impact);
}

// Takes the radius from the first active projectile that has a collision model. If no active
// projectile has one, the earlier radius stays, so a projectile must be in flight or reserved when
// this is called.
void gmWeaponManagerBase2::SetProjectileRadius() {
  if (m_projectilePool == nullptr) return;
  for (gmWeaponProjectileBase2* projectile = m_projectilePool->GetFirstActiveProjectile(); projectile != nullptr;
       projectile = m_projectilePool->GetNextProjectile(projectile)) {
    const plCollisionHelper* helper = projectile->GetCollisionHelper();
    if (helper != nullptr && helper->model != nullptr) {
      m_projectileRadius = helper->model->GetRadius();
      return;
    }
  }
}

float gmWeaponManagerBase2::GetExplosionRadius() const {
  if (m_attribute == nullptr || m_attribute->damageAttribute == nullptr) return 0.0f;
  return m_attribute->damageAttribute->GetExplosionRadius();
}

// Adds up the free bytes of three memory pools, skipping one that has no allocator.
int gmWeaponManagerBase2::HeapFree() {
  int total = 0;
  for (qorMemoryPool pool : {qorMemoryPool_Normal, qorMemoryPool_DmaTransfer, qorMemoryPool_RealTime}) {
    if (const qorMemoryAllocator* allocator = qorMemoryManager::GetAllocatorForPool(pool))
      total += static_cast<int>(allocator->GetFreeBytes());
  }
  return total;
}

// Keeps the free memory from before the effects are made, which PostCreateVisualEffects turns into
// the amount used: 1000 bytes free before and 900 after leave 100. The two must be called as a
// pair, in this order.
void gmWeaponManagerBase2::PreCreateVisualEffects() {
  m_effectsMemory = HeapFree();
}

void gmWeaponManagerBase2::PostCreateVisualEffects() {
  m_effectsMemory -= HeapFree();
}

const gmDataDrivenEffectHandle* gmWeaponManagerBase2::FindEffect(const char* name,
                                                                 const gmParameterDescription* actual) {
  gmDataDrivenEffectArchive* archive = gmDataDrivenEffectArchive::GetInstance();
  const gmDataDrivenEffectHandle* handle = archive != nullptr ? archive->GetEffect(name, actual) : nullptr;
  // A handle whose effect is missing counts as not found, so callers have a single null check to
  // make.
  return handle != nullptr && handle->GetEffect() != nullptr ? handle : nullptr;
}

// The fallback is returned if the handle, its effect or the effect's current configuration is
// missing.
float gmWeaponManagerBase2::GetEffectLength(const gmDataDrivenEffectHandle* effect, float fallback) {
  const gmDataDrivenEffect* dde = effect != nullptr ? effect->GetEffect() : nullptr;
  const gmDataDrivenEffectConfig* config = dde != nullptr ? dde->GetCurrentConfig() : nullptr;
  return config != nullptr ? config->GetMaxComponentEndTime() : fallback;
}

void gmWeaponManagerBase2::PlayOneShot(gmSoundID sound, const mlVector3D& position, int times) {
  gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance();
  if (player == nullptr) return;
  // The voices all start in the same call at the same place; a count of zero or less plays
  // nothing.
  for (int i = 0; i < times; ++i) player->PlayVoice(sound, position, true, c_oneShotPriority, false, false);
}

// The report name is what makes Fire write each shot to the debug output; AddWeapon alone does not
// set it.
void gmWeaponManagerBase2::AddNamedWeapon(gmWeaponBase2* weapon) {
  weapon->SetReportName(gmWeaponTypes::GetWeaponStringFromType(m_weaponType));
  AddWeapon(weapon);
}

const gmWeaponLogicAttribute* gmWeaponManagerBase2::GetLogicAttribute() const {
  return m_attribute != nullptr ? m_attribute->logicAttribute : nullptr;
}

qorString gmWeaponManagerBase2::GetWeaponMaterial() const {
  return m_attribute != nullptr ? m_attribute->GetWeaponMaterialType() : qorString();
}

void gmWeaponManagerBase2::AddStraightShot(gmWeaponProjectileBase2* projectile) {
  auto* logic = new gmWeaponLogic2_StraightProjectile;
  // The cast gives null when there is no attribute or it belongs to another motion kind, and the
  // logic is then handed null.
  logic->SetLogicAttribute(dynamic_cast<const gmWeaponLogicAttribute_StraightProjectile*>(GetLogicAttribute()));
  projectile->SetLogic(logic);
  projectile->CreateCollisionData(GetWeaponMaterial());
  // The projectile joins the pool last, once its logic and collision data are in place, so it
  // cannot be reserved half built.
  AddProjectile(projectile);
}
