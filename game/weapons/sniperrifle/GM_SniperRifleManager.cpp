/*
 * Sets up one sniper rifle family and shows where its shots strike. Startup looks up the effects
 * by weapon type, then fills the pools of rifles, shots and impacts, giving each shot its flight
 * logic and collision sphere. Rifles, shots and impacts are built with the handles found, so the
 * lookup has to come first. When a shot strikes it calls ApplyImpact, which takes an impact from
 * the pool and starts it for the duration worked out at Startup.
 */
#include "game/weapons/sniperrifle/GM_SniperRifleManager.h"

#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightProjectile.h"
#include "game/weapons/logic/GM_WeaponLogic2_StraightProjectile.h"
#include "game/weapons/sniperrifle/GM_SniperRifleImpact.h"
#include "game/weapons/sniperrifle/GM_SniperRifleProjectile.h"
#include "game/weapons/sniperrifle/GM_SniperRifleWeapon.h"

namespace gmSniperRifleManagerImpl {

using WT = gmWeaponTypes;

struct TypeEffects {
  WT::WeaponType type;
  gmSniperRifleManager::EffectNames names;
};

constexpr TypeEffects c_effects[] = {
    {WT::WeaponType_SniperRifle, {"SniperRifleMuzzle", "SniperRifleBullet", "SniperRifleImpact", "", ""}},
    {WT::WeaponType_SniperJS,
     {"SniperJSMuzzle", "SniperJSBullet", "SniperJSImpact", "SniperJSBeam", "SniperJSChargeUp"}},
};

}  // namespace gmSniperRifleManagerImpl

// The answer points into a constant table, so it stays valid and the caller must not free it.
const gmSniperRifleManager::EffectNames* gmSniperRifleManager::GetEffectNames(gmWeaponTypes::WeaponType type) {
  for (const auto& row : gmSniperRifleManagerImpl::c_effects)
    if (row.type == type) return &row.names;
  return nullptr;
}

gmSniperRifleManager::gmSniperRifleManager(gmWeaponTypes::WeaponType type)
    : gmWeaponManagerBase2(gmWeaponTypes::HitType_Sniper, type, gmSurfaceImpactManager::ImpactType_Default) {}

void gmSniperRifleManager::CreateVisualEffects() {
  PreCreateVisualEffects();
  // For a type without a row the handles keep their null defaults, and the duration below is still
  // set.
  if (const EffectNames* names = GetEffectNames(m_weaponType)) {
    m_muzzleEffect = FindEffect(names->muzzle, s_FireEffectParametersDescription);
    m_shotEffect = FindEffect(names->shot, s_ProjectileEffectParametersDescription);
    m_impactEffect = FindEffect(names->impact, s_WeaponImpactEffectParametersDescription);
    // The companion rifle has neither a targeting beam nor a charge-up.
    const bool beam = names->beam[0] != '\0';
    m_beamEffect = beam ? FindEffect(names->beam, s_SniperBeamEffectParametersDescription) : nullptr;
    m_chargeUpEffect = beam ? FindEffect(names->chargeUp, s_FireEffectParametersDescription) : nullptr;
  }
  // Depends on the impact handle, so it has to follow the lookup; c_defaultImpactDuration (1.5) is
  // the fallback.
  m_impactDuration = GetEffectLength(m_impactEffect, c_defaultImpactDuration);
  PostCreateVisualEffects();
}

void gmSniperRifleManager::Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) {
  gmWeaponManagerBase2::Startup(attribute, weaponCount, projectileCount);
  CreateVisualEffects();
  CreatePools(true, true, true);
  const bool beam = m_weaponType == gmWeaponTypes::WeaponType_SniperJS;
  AddNamedWeapons(weaponCount,
                  [&] { return new gmSniperRifleWeapon(m_muzzleEffect, m_chargeUpEffect, m_beamEffect, beam); });
  // A logic attribute of another kind makes the cast give null, and that null is what each shot's
  // logic then receives.
  const auto* straight = dynamic_cast<const gmWeaponLogicAttribute_StraightProjectile*>(GetLogicAttribute());
  const qorString material = GetWeaponMaterial();
  for (int i = 0; i < projectileCount; ++i) {
    auto* shot = new gmSniperRifleProjectile(m_shotEffect);
    auto* logic = new gmWeaponLogic2_StraightProjectile;
    shot->SetLogic(logic);
    shot->CreateCollisionData(material);
    logic->SetLogicAttribute(straight);
    // The helper is asked for after CreateCollisionData, the call that sets up the shot's sphere.
    logic->SetCollisionHelper(shot->GetCollisionHelper());
    AddProjectile(shot);
  }
  // One impact for each shot, so the two pools are the same size.
  for (int i = 0; i < projectileCount; ++i) AddImpact(new gmSniperRifleImpact(m_impactEffect));
}

void gmSniperRifleManager::ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2*) {
  auto* impact = static_cast<gmSniperRifleImpact*>(ReserveImpact());
  // With no impact free, the strike simply goes without a flash.
  if (impact == nullptr) return;
  impact->Start(event.position, m_impactDuration);
}
