/*
 * Fills a pool with explosion objects at start-up and arms a reserved one for each request. The
 * two register methods differ in the collision material, the hit type and what the caller may
 * choose, and both end in Place. A request that finds no free object is dropped without a report.
 * The materials come from the collision manager, which may not be running when the manager is
 * constructed, so the lookup can happen again in Startup.
 */
#include "game/weapons/explosions/GM_ExplosionManager.h"

#include "collision/PL_CollisionManager.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/flow/collision/GM_CollisionEntityName.h"
#include "game/weapons/explosions/GM_ExplosionObject.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"

gmExplosionManager::gmExplosionManager(gmWeaponTypes::WeaponType weaponType)
    : gmWeaponManagerBase2(gmWeaponTypes::HitType_Explosion, weaponType, gmSurfaceImpactManager::ImpactType_Default) {
  FindMaterials();
}

void gmExplosionManager::FindMaterials() {
  // Both pointers stay null in this case, which is what Startup tests before it tries again.
  if (!plCollisionManager::IsRunning()) return;
  m_genericMaterial = plCollisionManager::GetMaterial(gmCollisionEntityName::c_strGenericWeapon);
  m_empMaterial = plCollisionManager::GetMaterial(gmCollisionEntityName::c_strEnemyEMPWeapon);
}

void gmExplosionManager::Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) {
  gmWeaponManagerBase2::Startup(attribute, weaponCount, projectileCount);
  // The generic material stands for both here, since FindMaterials looks the two up together.
  if (m_genericMaterial == nullptr) FindMaterials();
  PreCreateVisualEffects();
  const char* effect =
      m_weaponType == gmWeaponTypes::WeaponType_HulloxBBExplosion ? c_hulloxBlastEffect : c_blastEffect;
  gmDataDrivenEffectArchive* archive = gmDataDrivenEffectArchive::GetInstance();
  // Without the effect the explosions still damage; they only show nothing.
  m_blastEffect = archive != nullptr ? archive->GetEffect(effect, s_EMPBlastParametersDescription) : nullptr;
  PostCreateVisualEffects();
  CreatePools(false, true, false);
  for (int i = 0; i < projectileCount; ++i) {
    auto* explosion = new gmExplosionObject(m_blastEffect);
    // The result is not checked: without the material the object still joins the pool, and it can
    // grow and show its effect but has no collision data of its own.
    explosion->CreateCollisionData(gmCollisionEntityName::c_strGenericWeapon);
    AddProjectile(explosion);
  }
}

void gmExplosionManager::Shutdown() {
  gmWeaponManagerBase2::Shutdown();
  // The handle came from the archive and is only forgotten here, not deleted.
  m_blastEffect = nullptr;
}

void gmExplosionManager::Place(plCollisionMaterial* material, gmCreatureBase* attacker, const mlVector3D& centre,
                               float startRadius, float endRadius, float edgeDamage, float fullDamage,
                               gmWeaponTypes::WeaponType weaponType, gmWeaponTypes::HitType hitType, bool effect,
                               int ignoreMask) {
  // The static cast relies on Startup adding nothing but gmExplosionObject to the pool; another
  // projectile type added there would break it.
  auto* explosion = static_cast<gmExplosionObject*>(ReserveProjectile());
  if (explosion == nullptr) return;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmExplosionManager: explosion of weapon type %d (hit type 0x%x) at (%.2f, %.2f, %.2f), radius %.2f to %.2f, "
      "damage %.2f to %.2f, %s\n",
      static_cast<int>(weaponType), static_cast<unsigned int>(hitType), static_cast<double>(centre.x),
      static_cast<double>(centre.y), static_cast<double>(centre.z), static_cast<double>(startRadius),
      static_cast<double>(endRadius), static_cast<double>(fullDamage), static_cast<double>(edgeDamage),
      effect ? "shown" : "not shown"));
  // A pooled object may still carry the material of its last use, for example the EMP one before a
  // generic explosion, so it is set for each placement. It comes before CustomSetup because that
  // call switches collision on.
  explosion->SetMaterial(material);
  explosion->CustomSetup(attacker, centre, startRadius, endRadius, edgeDamage, fullDamage, weaponType, hitType, effect,
                         ignoreMask);
}

void gmExplosionManager::RegisterExplosion(gmCreatureBase* attacker, const mlVector3D& centre, float startRadius,
                                           float endRadius, float edgeDamage, float fullDamage,
                                           gmWeaponTypes::WeaponType weaponType, bool effect, int ignoreMask,
                                           gmWeaponTypes::HitType hitType) {
  Place(m_genericMaterial, attacker, centre, startRadius, endRadius, edgeDamage, fullDamage, weaponType, hitType,
        effect, ignoreMask);
}

void gmExplosionManager::RegisterExplosionEMP(gmCreatureBase* attacker, const mlVector3D& centre, float startRadius,
                                              float endRadius, float edgeDamage, float fullDamage,
                                              gmWeaponTypes::WeaponType weaponType) {
  // The hit type is fixed here, while the weapon type is still the caller's.
  Place(m_empMaterial, attacker, centre, startRadius, endRadius, edgeDamage, fullDamage, weaponType,
        gmWeaponTypes::HitType_EMP, true, 0);
}
