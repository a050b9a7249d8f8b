/*
 * Builds the pools for one type of straight-flying missile and answers the hits of its
 * projectiles. Startup picks three effects by weapon type and then fills the weapon, projectile
 * and impact pools with objects that are built from those effect handles, so the lookup has to
 * come before the filling. When a missile strikes, it calls ApplyImpact, which takes an impact out
 * of the pool and runs it at the place of the hit.
 */
#include "game/weapons/missile/GM_MissileManager.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightRocket.h"
#include "game/weapons/logic/GM_WeaponLogic2_StraightRocket.h"
#include "game/weapons/missile/GM_MissileImpact.h"
#include "game/weapons/missile/GM_MissileProjectile.h"
#include "game/weapons/missile/GM_MissileWeapon.h"

namespace gmMissileManagerImpl {

using WT = gmWeaponTypes;

struct Effects {
  WT::WeaponType type;
  const char* fire;
  const char* projectile;
  const char* impact;
};

constexpr Effects c_effects[] = {
    {WT::WeaponType_MissileHG, "MissileHGMuzzle", "MissileHGBullet", "MissileHGImpact"},
    {WT::WeaponType_MissileSarge, "MissileSMuzzle", "MissileSBullet", "MissileSImpact"},
    {WT::WeaponType_SkyrendMissile, "MissileSKRMISMuzzle", "MissileSKRMISBullet", "MissileSKRMISImpact"},
};

}  // namespace gmMissileManagerImpl

gmMissileManager::gmMissileManager(gmWeaponTypes::WeaponType type)
    : gmWeaponManagerBase2(gmWeaponTypes::HitType_Bullet, type, gmSurfaceImpactManager::ImpactType_Default) {}

void gmMissileManager::CreateVisualEffects() {
  using namespace gmMissileManagerImpl;
  PreCreateVisualEffects();
  const Effects* row = nullptr;
  // The scan runs on after a match, so a second row for the same type would override the first.
  // The table has one row per type.
  for (const Effects& candidate : c_effects) {
    if (candidate.type == m_weaponType) row = &candidate;
  }
  if (row == nullptr) {
    // The type number is printed first because the stop itself carries no details. Going on is
    // impossible, as the lookups below read through the row.
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmMissileManager: weapon type %d has no effects\n",
                                                                static_cast<int>(m_weaponType)));
    qorFatalErrorMinimal();
  }
  m_fireEffect = FindEffect(row->fire, s_FireEffectParametersDescription);
  m_projectileEffect = FindEffect(row->projectile, s_ProjectileEffectParametersDescription);
  m_impactEffect = FindEffect(row->impact, s_WeaponImpactEffectParametersDescription);
  PostCreateVisualEffects();
}

void gmMissileManager::Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) {
  gmWeaponManagerBase2::Startup(attribute, weaponCount, projectileCount);
  // Must run before the weapons, projectiles and impacts are made: until then the three effect
  // handles are null.
  CreateVisualEffects();
  CreatePools(true, true, true);
  AddNamedWeapons(weaponCount, [&] { return new gmMissileWeapon(m_fireEffect); });
  // Gives null when the logic attribute is of another class, and that null would be handed on to
  // each motion below.
  const auto* tuning = dynamic_cast<const gmWeaponLogicAttribute_StraightRocket*>(GetLogicAttribute());
  const qorString material = GetWeaponMaterial();
  for (int i = 0; i < projectileCount; ++i) {
    auto* projectile = new gmMissileProjectile(m_projectileEffect);
    // Each missile gets a motion of its own, while the tuning behind them is shared.
    auto* logic = new gmWeaponLogic2_StraightRocket;
    projectile->SetLogic(logic);
    projectile->CreateCollisionData(material);
    logic->SetLogicAttribute(tuning);
    AddProjectile(projectile);
  }
  for (int i = 0; i < projectileCount; ++i) AddImpact(new gmMissileImpact(m_impactEffect));
}

void gmMissileManager::ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2*) {
  // The cast holds because Startup puts only gmMissileImpact objects into this pool. When none is
  // free the explosion goes without its flash, but the missile still plays its sound, which does
  // not depend on this call.
  auto* impact = static_cast<gmMissileImpact*>(ReserveImpact());
  if (impact == nullptr) return;
  impact->SetPosition(event.position);
  impact->Start(GetEffectLength(m_impactEffect, c_defaultImpactDuration));
}
