/*
 * Builds the pools of weapons, rockets and impacts, then runs the rockets each frame. A rocket
 * passes through two stages in the active list: while its motion is active it flies, and
 * afterwards it is held until its trail has stopped, when it is released. ApplyImpact is called by
 * a rocket that hits, and plays the explosion from a separate pool, so the explosion does not
 * depend on how long the rocket stays active.
 */
#include "game/weapons/rocketlauncher/GM_RocketLauncherManager.h"

#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_TwistRocket.h"
#include "game/weapons/logic/GM_WeaponLogic2_TwistRocket.h"
#include "game/weapons/managers/GM_Weapon2Pool.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"
#include "game/weapons/managers/GM_WeaponProjectile2Pool.h"
#include "game/weapons/rocketlauncher/GM_RocketLauncherImpact.h"
#include "game/weapons/rocketlauncher/GM_RocketLauncherProjectile.h"
#include "game/weapons/rocketlauncher/GM_RocketLauncherWeapon.h"

namespace gmRocketLauncherManagerImpl {

// The rocket effect of each level.
constexpr const char* c_rocketEffects[] = {"RocketLauncher1",  "RocketLauncher2",  "RocketLauncher3",
                                           "RocketLauncher1S", "RocketLauncher2S", "RocketLauncher3S"};

}  // namespace gmRocketLauncherManagerImpl

gmRocketLauncherManager::gmRocketLauncherManager(WeaponLevel level)
    : gmWeaponManagerBase2(gmWeaponTypes::HitType_Blast, gmWeaponTypes::WeaponType_RocketLauncher1,
                           gmSurfaceImpactManager::ImpactType_Default),
      m_level(level) {}

const char* gmRocketLauncherManager::GetRocketEffectName(int level) {
  using gmRocketLauncherManagerImpl::c_rocketEffects;
  // Both ends are checked before the table is indexed: level 5 gives "RocketLauncher3S", while -1
  // and 6 give null.
  return level >= 0 && level < static_cast<int>(std::size(c_rocketEffects)) ? c_rocketEffects[level] : nullptr;
}

void gmRocketLauncherManager::CreateVisualEffects() {
  PreCreateVisualEffects();
  const char* name = GetRocketEffectName(m_level);
  m_rocketEffect = name != nullptr ? FindEffect(name, s_RocketProjectileEffectParametersDescription) : nullptr;
  PostCreateVisualEffects();
}

void gmRocketLauncherManager::Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) {
  gmWeaponManagerBase2::Startup(attribute, weaponCount, projectileCount);
  // The effect has to be looked up before the loop below, since each rocket takes m_rocketEffect
  // in its constructor. The pools likewise have to exist before anything is added to them.
  CreateVisualEffects();
  CreatePools(true, true, true);
  AddNamedWeapons(weaponCount, [&] { return new gmRocketLauncherWeapon; });
  // Null when the attribute is of another kind; the motions are then given null. One attribute is
  // shared by the motions of all the rockets.
  const auto* logicAttribute = dynamic_cast<const gmWeaponLogicAttribute_TwistRocket*>(GetLogicAttribute());
  const qorString material = GetWeaponMaterial();
  for (int i = 0; i < projectileCount; ++i) {
    auto* projectile = new gmRocketLauncherProjectile(m_rocketEffect);
    auto* logic = new gmWeaponLogic2_TwistRocket;
    logic->SetLogicAttribute(logicAttribute);
    // The motion is attached before the rocket is added to the pool, because UpdateProjectiles
    // treats a rocket without one as already finished.
    projectile->SetLogic(logic);
    projectile->CreateCollisionData(material);
    AddProjectile(projectile);
  }
  for (int i = 0; i < projectileCount; ++i) AddImpact(new gmRocketLauncherImpact);
}

void gmRocketLauncherManager::UpdateProjectiles(float dt) {
  if (m_projectilePool == nullptr) return;
  for (gmWeaponProjectileBase2* projectile = m_projectilePool->GetFirstActiveProjectile(); projectile != nullptr;) {
    // The next rocket is fetched first, because releasing this one takes it out of the list being
    // walked.
    gmWeaponProjectileBase2* next = m_projectilePool->GetNextProjectile(projectile);
    auto* rocket = static_cast<gmRocketLauncherProjectile*>(projectile);
    gmWeaponLogic2* logic = rocket->GetLogic();
    if (logic != nullptr && logic->IsActive()) {
      // The end of the motion only switches it off here. The trail is first checked on the
      // following pass, so a rocket is never released in the same pass that ends its flight.
      if (!rocket->Update(dt)) logic->SetActive(false);
    } else if (!rocket->UpdateAfterEffects(dt)) {
      m_projectilePool->ReleaseProjectile(rocket);
    }
    projectile = next;
  }
}

void gmRocketLauncherManager::ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2*) {
  auto* impact = static_cast<gmRocketLauncherImpact*>(ReserveImpact());
  // With no impact to reserve, the hit goes without its explosion; nothing is queued for later.
  if (impact == nullptr) return;
  impact->SetImpactData(event.position, event.normal);
  impact->Start(c_impactFallbackTime);
}
