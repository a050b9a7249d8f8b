/*
 * Runs a fixed pool of blast spheres and a pool of melee handlers that are lent out. A blast slot
 * is one index across three parallel vectors: the sphere, the helper that puts it into collision,
 * and the handler that receives its reports. RegisterAreaDamage arms the first idle slot, and
 * CleanupAfterCallbacks ages the slots each frame and, when one ends, switches it off and resets
 * its projectile. Startup has to come first, since without slots a registration is silently
 * dropped. The overload with start and end radii uses no slot and goes to the explosion manager
 * instead.
 */
#include "game/weapons/damage/GM_AreaDamageSystem.h"

#include "collision/PL_CollisionHelper.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModelSphere.h"
#include "game/flow/collision/GM_CollisionEntityName.h"
#include "game/weapons/GM_WeaponSystem2.h"
#include "game/weapons/damage/GM_AreaDamageCollisionHandler.h"
#include "game/weapons/damage/GM_MeleeAreaDamageCollisionHandler.h"
#include "game/weapons/explosions/GM_ExplosionManager.h"
#include "game/weapons/logic/GM_WeaponLogic2.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

gmAreaDamageSystem* gmAreaDamageSystem::s_instance = nullptr;

namespace {

// Null while collision is not running, which leaves the materials unset until a later lookup.
plCollisionMaterial* AreaMaterial(const char* name) {
  return plCollisionManager::IsRunning() ? plCollisionManager::GetMaterial(name) : nullptr;
}

}  // namespace

gmAreaDamageSystem::gmAreaDamageSystem() {
  s_instance = this;
}

gmAreaDamageSystem::~gmAreaDamageSystem() {
  Shutdown();
  // Cleared only if it still points here, so destroying an older system does not unregister a
  // newer one.
  if (s_instance == this) s_instance = nullptr;
}

void gmAreaDamageSystem::Startup(int areaCount, int meleeHandlerCount) {
  // Frees the previous pools first, so Startup may be called again to restart with other counts.
  Shutdown();
  // A negative count becomes 0, which keeps the later casts of slot numbers to size_t valid.
  m_areaCount = areaCount > 0 ? areaCount : 0;
  FindMaterials();
  for (int slot = 0; slot < m_areaCount; ++slot) {
    auto* sphere = new plCollisionModelSphere(mlVector3DZero, c_minimumSphereRadius);
    auto* helper = new plCollisionHelper;
    auto* handler = new gmAreaDamageCollisionHandler;
    // The slot works with this very sphere: RegisterAreaDamage resizes it for each blast and
    // Shutdown deletes it.
    helper->SetupDontClone(sphere, m_genericWeapon);
    helper->SetEventHandler(handler);
    m_spheres.push_back(sphere);
    m_helpers.push_back(helper);
    m_areaHandlers.push_back(handler);
  }
  m_meleeHandlerCount = meleeHandlerCount > 0 ? meleeHandlerCount : 0;
  for (int i = 0; i < m_meleeHandlerCount; ++i) m_meleeHandlers.push_back(new gmMeleeAreaDamageCollisionHandler);
  m_started = true;
}

void gmAreaDamageSystem::Shutdown() {
  // The helpers go first: their entities point at the handlers and the spheres. The level's collision frees
  // every entity when it shuts down first.
  const bool collisionRunning = plCollisionManager::IsRunning();
  for (plCollisionHelper* helper : m_helpers) {
    // The entity has already been freed with the collision, so the helper must forget it before
    // its destructor runs.
    if (!collisionRunning) helper->entity = nullptr;
    delete helper;
  }
  for (gmAreaDamageCollisionHandler* handler : m_areaHandlers) delete handler;
  for (plCollisionModelSphere* sphere : m_spheres) delete sphere;
  for (gmMeleeAreaDamageCollisionHandler* handler : m_meleeHandlers) delete handler;
  m_helpers.clear();
  m_areaHandlers.clear();
  m_spheres.clear();
  m_meleeHandlers.clear();
  // The null generic material is also what makes the next registration look all the materials up
  // again.
  m_genericWeapon = m_playerMissileWeapon = m_enemyMissileWeapon = nullptr;
  m_playerAreaWeapon = m_enemyAreaWeapon = m_enemyVitrionWeapon = nullptr;
  m_areaCount = 0;
  m_meleeHandlerCount = 0;
  m_started = false;
}

void gmAreaDamageSystem::FindMaterials() {
  m_genericWeapon = AreaMaterial(gmCollisionEntityName::c_strGenericWeapon);
  m_playerMissileWeapon = AreaMaterial(gmCollisionEntityName::c_strPlayerMissileWeapon);
  m_enemyMissileWeapon = AreaMaterial(gmCollisionEntityName::c_strEnemyMissileWeapon);
  m_playerAreaWeapon = AreaMaterial(gmCollisionEntityName::c_strPlayerAreaWeapon);
  m_enemyAreaWeapon = AreaMaterial(gmCollisionEntityName::c_strEnemyAreaWeapon);
  m_enemyVitrionWeapon = AreaMaterial(gmCollisionEntityName::c_strEnemyVitrionWeapon);
}

// Picks the blast's material from the projectile's own, so a player missile leaves a player area
// and an enemy or Vitrion missile an enemy area; the rest are generic.
plCollisionMaterial* gmAreaDamageSystem::AreaMaterialFor(const gmWeaponProjectileBase2* projectile) const {
  const plCollisionHelper* own = projectile->GetCollisionHelper();
  const plCollisionMaterial* material = own != nullptr ? own->material : nullptr;
  // The null test matters because a material that was not found is null too: without it, a
  // projectile with no material would match a missing player missile material.
  if (material != nullptr && material == m_playerMissileWeapon) return m_playerAreaWeapon;
  if (material != nullptr && (material == m_enemyMissileWeapon || material == m_enemyVitrionWeapon))
    return m_enemyAreaWeapon;
  return m_genericWeapon;
}

void gmAreaDamageSystem::RegisterAreaDamage(const mlVector3D& centre, float radius,
                                            gmWeaponProjectileBase2* projectile) {
  if (projectile == nullptr) return;
  // The level's collision may have started after the weapons.
  if (m_genericWeapon == nullptr) FindMaterials();
  // One area per detonation.
  for (const gmAreaDamageCollisionHandler* handler : m_areaHandlers)
    if (handler->IsLive() && handler->GetProjectile() == projectile) return;
  // The first idle slot is taken; a live one is never cut short to make room.
  for (int slot = 0; slot < m_areaCount; ++slot) {
    gmAreaDamageCollisionHandler* handler = m_areaHandlers[static_cast<std::size_t>(slot)];
    if (handler->IsLive()) continue;
    plCollisionHelper* helper = m_helpers[static_cast<std::size_t>(slot)];
    plCollisionModelSphere* sphere = m_spheres[static_cast<std::size_t>(slot)];
    // Arms the handler before the helper is enabled, so the first report already finds its
    // projectile and an empty list.
    handler->Begin(projectile, centre, radius);
    // The sphere stays centred on its own origin and the helper's transform carries it to the
    // blast. A radius below the minimum is raised for the sphere only; the handler keeps the
    // requested one for its push.
    sphere->Initialise(mlVector3DZero, radius > c_minimumSphereRadius ? radius : c_minimumSphereRadius);
    helper->modelPath.SetSourceModel(sphere);
    helper->material = AreaMaterialFor(projectile);
    helper->transform = mlTransform();
    helper->transform.SetTranslation(centre);
    // Without the level's collision (or its weapon material) there is nothing to test against.
    if (plCollisionManager::IsRunning() && helper->material != nullptr) helper->Enable();
    // The slot stays claimed even if the helper was not enabled, so it still ages and the
    // projectile is still reset at the end.
    return;
  }
  // Every slot live: the registration is dropped and the projectile not held.
}

void gmAreaDamageSystem::RegisterAreaDamage(const mlVector3D& centre, float startRadius, float endRadius,
                                            float edgeDamage, float fullDamage, gmCreatureBase* attacker,
                                            gmWeaponTypes::WeaponType weaponType, bool effect, int ignoreMask) {
  gmWeaponSystem2* weapons = gmWeaponSystem2::s_instance;
  auto* explosions =
      weapons != nullptr
          ? dynamic_cast<gmExplosionManager*>(weapons->GetWeaponManager(gmWeaponTypes::WeaponType_ExplosionBlast))
          : nullptr;
  // With no weapon system, or no explosion manager under that weapon type, the request is dropped
  // without a sign to the caller.
  if (explosions == nullptr) return;
  explosions->RegisterExplosion(attacker, centre, startRadius, endRadius, edgeDamage, fullDamage, weaponType, effect,
                                ignoreMask, gmWeaponTypes::HitType_Explosion);
}

// Meant to run once per frame after the collision callbacks: a blast registered before them gets
// two rounds of reports, going 2 to 1 and then 1 to 0.
void gmAreaDamageSystem::CleanupAfterCallbacks() {
  for (int slot = 0; slot < m_areaCount; ++slot) {
    gmAreaDamageCollisionHandler* handler = m_areaHandlers[static_cast<std::size_t>(slot)];
    // True only on the frame that ends the blast, so the teardown below runs once for it; idle
    // slots and those with a frame left are skipped.
    if (!handler->Age()) continue;
    m_helpers[static_cast<std::size_t>(slot)]->Disable();
    gmWeaponProjectileBase2* projectile = handler->GetProjectile();
    // The handler lets go before the projectile is reset, so a late report can no longer damage on
    // behalf of a reset projectile.
    handler->ClearProjectile();
    if (projectile == nullptr) continue;
    projectile->Reset();
    if (gmWeaponLogic2* logic = projectile->GetLogic()) logic->SetActive(false);
  }
}

// Lends the first free handler, or returns null when all are out, which callers have to allow for.
// The handler stays taken until ReleaseMeleeCollisionHandler resets it.
gmMeleeAreaDamageCollisionHandler* gmAreaDamageSystem::ReserveMeleeCollisionHandler(gmCreatureBase* attacker,
                                                                                    float damage) {
  for (gmMeleeAreaDamageCollisionHandler* handler : m_meleeHandlers) {
    if (handler->IsInUse()) continue;
    handler->Lend(attacker, damage);
    return handler;
  }
  return nullptr;
}

// The pointer is compared before it is used, so a null or outdated one matches nothing and is
// never dereferenced.
void gmAreaDamageSystem::ReleaseMeleeCollisionHandler(gmMeleeAreaDamageCollisionHandler* handler) {
  // Only a handler of this pool: one kept across a restart of the system is gone.
  for (gmMeleeAreaDamageCollisionHandler* own : m_meleeHandlers)
    if (own == handler) handler->Reset();
}

void gmAreaDamageSystem::SwitchOffMeleeSphere(plCollisionHelper& sphere, gmMeleeAreaDamageCollisionHandler*& handler) {
  // Detached first, so the sphere cannot report into a handler that has gone back to the pool and
  // may be lent to another attacker.
  sphere.SetEventHandler(nullptr);
  // The level's collision frees every entity when it shuts down first.
  if (plCollisionManager::IsRunning())
    sphere.Disable();
  else
    sphere.entity = nullptr;
  // The caller's pointer is passed by reference and nulled below, so a second call has nothing to
  // release.
  if (handler == nullptr) return;
  if (s_instance != nullptr) s_instance->ReleaseMeleeCollisionHandler(handler);
  // Nulled even when no system exists any more, since the handler was deleted along with its pool.
  handler = nullptr;
}

// The handler remains the system's and is gone after Shutdown or a restart, so it should not be
// kept across either.
gmAreaDamageCollisionHandler* gmAreaDamageSystem::GetAreaHandler(int slot) const {
  return slot >= 0 && slot < m_areaCount ? m_areaHandlers[static_cast<std::size_t>(slot)] : nullptr;
}

plCollisionHelper* gmAreaDamageSystem::GetAreaHelper(int slot) const {
  return slot >= 0 && slot < m_areaCount ? m_helpers[static_cast<std::size_t>(slot)] : nullptr;
}

gmMeleeAreaDamageCollisionHandler* gmAreaDamageSystem::GetMeleeHandler(int index) const {
  return index >= 0 && index < m_meleeHandlerCount ? m_meleeHandlers[static_cast<std::size_t>(index)] : nullptr;
}

// Counts by the handlers' frames, so a slot whose helper was never enabled for lack of collision
// is still included.
int gmAreaDamageSystem::GetLiveAreaCount() const {
  int live = 0;
  for (const gmAreaDamageCollisionHandler* handler : m_areaHandlers) live += handler->IsLive() ? 1 : 0;
  return live;
}
