/*
 * Builds and runs the launchers, missiles and impacts of one homing-missile level. Startup looks
 * up the level's effects first, then fills the pools with objects made from those handles. A
 * missile passes through two phases in UpdateProjectiles: flight while its logic is active, then a
 * wait for its smoke before it returns to the pool. A missile that strikes calls back into
 * ApplyImpact, which takes an explosion from the impact pool.
 */
#include "game/weapons/homingmissile/GM_HomingMissileManager.h"

#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_HomingMissile.h"
#include "game/weapons/homingmissile/GM_HomingMissileImpact.h"
#include "game/weapons/homingmissile/GM_HomingMissileProjectile.h"
#include "game/weapons/homingmissile/GM_HomingMissileWeapon.h"
#include "game/weapons/logic/GM_WeaponLogic2_HomingMissile.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"

namespace gmHomingMissileManagerImpl {

// One row per weapon level; CreateVisualEffects reads the columns by index, so their order must
// stay fire, projectile, impact.
constexpr const char* c_effects[3][3] = {
    {"HomingMissile1Fire", "HomingMissile1Projectile", "HomingMissile1Impact"},
    {"HomingMissile2Fire", "HomingMissile2Projectile", "HomingMissile2Impact"},
    {"MissileGLTHMMuzzle", "MissileGLTHMBullet", "MissileGLTHMImpact"},
};
const mlVector3D c_impactShake(0.0f, 0.8f, 0.8f);
constexpr float c_impactShakeNear = 10.0f;
constexpr float c_impactShakeFar = 125.0f;

}  // namespace gmHomingMissileManagerImpl

gmHomingMissileManager::gmHomingMissileManager(WeaponLevel level)
    : gmWeaponManagerBase2(
          gmWeaponTypes::HitType_Bullet,
          level == Level_0 ? gmWeaponTypes::WeaponType_HomingMissile1 : gmWeaponTypes::WeaponType_HomingMissile2,
          gmSurfaceImpactManager::ImpactType_Default),
      m_level(level) {}

const char* const* gmHomingMissileManager::GetEffectNames(int level) {
  return level >= 0 && level < 3 ? gmHomingMissileManagerImpl::c_effects[level] : nullptr;
}

void gmHomingMissileManager::CreateVisualEffects() {
  PreCreateVisualEffects();
  if (const char* const* names = GetEffectNames(m_level)) {
    m_fireEffect = FindEffect(names[0], s_FireEffectParametersDescription);
    m_projectileEffect = FindEffect(names[1], s_RocketProjectileEffectParametersDescription);
    m_impactEffect = FindEffect(names[2], s_WeaponImpactEffectParametersDescription);
  }
  // Has to follow the lookups, since the length is taken from the impact effect's handle.
  m_impactDuration = GetEffectLength(m_impactEffect, c_defaultImpactDuration);
  PostCreateVisualEffects();
}

// The order matters: the effect handles are passed to the constructors below, and the pools must
// exist before anything is added to them.
void gmHomingMissileManager::Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) {
  gmWeaponManagerBase2::Startup(attribute, weaponCount, projectileCount);
  CreateVisualEffects();
  CreatePools(true, true, true);
  AddNamedWeapons(weaponCount, [&] { return new gmHomingMissileWeapon(m_fireEffect); });
  // Null when the type's logic attribute is of another class; the missiles' logics are then handed
  // null.
  const auto* tuning = dynamic_cast<const gmWeaponLogicAttribute_HomingMissile*>(GetLogicAttribute());
  const qorString material = GetWeaponMaterial();
  for (int i = 0; i < projectileCount; ++i) {
    auto* projectile = new gmHomingMissileProjectile(m_projectileEffect);
    auto* logic = new gmWeaponLogic2_HomingMissile;
    projectile->SetLogic(logic);
    projectile->CreateCollisionData(material);
    logic->SetLogicAttribute(tuning);
    AddProjectile(projectile);
  }
  // There are as many impacts as missiles.
  for (int i = 0; i < projectileCount; ++i) AddImpact(new gmHomingMissileImpact(m_impactEffect));
}

void gmHomingMissileManager::UpdateProjectiles(float dt) {
  if (m_projectilePool == nullptr) return;
  for (gmWeaponProjectileBase2* projectile = m_projectilePool->GetFirstActiveProjectile(); projectile != nullptr;) {
    // Fetched before the missile is updated, because releasing it below may take it out of the
    // active list.
    gmWeaponProjectileBase2* next = m_projectilePool->GetNextProjectile(projectile);
    auto* missile = static_cast<gmHomingMissileProjectile*>(projectile);
    gmWeaponLogic2* logic = missile->GetLogic();
    if (logic != nullptr && logic->IsActive()) {
      // The end of the flight only switches the logic off. The missile stays in the list, and from
      // the next update on it takes the other branch until its smoke has stopped.
      if (!missile->Update(dt)) logic->SetActive(false);
    } else if (!missile->UpdateAfterEffects(dt)) {
      m_projectilePool->ReleaseProjectile(missile);
    }
    projectile = next;
  }
}

// Reaches only missiles already in the active list; one fired later gets its target from its
// launcher.
void gmHomingMissileManager::SetAllActiveProjectileTarget(gmCreatureBase* target) {
  if (m_projectilePool == nullptr) return;
  for (gmWeaponProjectileBase2* projectile = m_projectilePool->GetFirstActiveProjectile(); projectile != nullptr;
       projectile = m_projectilePool->GetNextProjectile(projectile))
    static_cast<gmHomingMissileProjectile*>(projectile)->SetTarget(target);
}

void gmHomingMissileManager::ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2*) {
  using namespace gmHomingMissileManagerImpl;
  auto* impact = static_cast<gmHomingMissileImpact*>(ReserveImpact());
  // With no impact to be had, the camera shake is skipped along with the explosion.
  if (impact == nullptr) return;
  impact->SetImpactData(event.position, event.normal);
  gmScriptRoutines::AddWorldShake(event.position, c_impactShakeNear, c_impactShakeFar, c_impactShake);
  impact->Start(m_impactDuration);
}
