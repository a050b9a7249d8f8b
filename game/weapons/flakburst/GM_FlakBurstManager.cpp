/*
 * Sets up everything the flak cannon uses and shows its bursts. Startup looks up the effects
 * first, because the weapons, shells and burst impacts are constructed from the handles it finds,
 * then fills the pools. In flight, a detonating shell calls ApplyImpact, which borrows a burst
 * impact from the pool and starts it at the shell's position. Area damage is not dealt here: the
 * shell registers it before it calls.
 */
#include "game/weapons/flakburst/GM_FlakBurstManager.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_FlakBurst.h"
#include "game/weapons/flakburst/GM_FlakBurstImpact.h"
#include "game/weapons/flakburst/GM_FlakBurstProjectile.h"
#include "game/weapons/flakburst/GM_FlakBurstWeapon.h"
#include "game/weapons/logic/GM_WeaponLogic2_FlakBurst.h"

gmFlakBurstManager::gmFlakBurstManager(WeaponLevel)
    : gmWeaponManagerBase2(gmWeaponTypes::HitType_Bullet, gmWeaponTypes::WeaponType_FlakBurst,
                           gmSurfaceImpactManager::ImpactType_Default) {}

void gmFlakBurstManager::CreateVisualEffects() {
  PreCreateVisualEffects();
  m_muzzleEffect = FindEffect("FlakBurst1Muzzle", s_FireEffectParametersDescription);
  m_shellEffect = FindEffect("FlakBurst1Bullet", s_RocketProjectileEffectParametersDescription);
  m_firstBurstEffect = FindEffect("FlakBurst1Impact1", s_ChargingWeaponImpactEffectParametersDescription);
  m_secondBurstEffect = FindEffect("FlakBurst1Impact2", s_ChargingWeaponImpactEffectParametersDescription);
  m_firstBurstLife = GetEffectLength(m_firstBurstEffect, 0.0f);
  m_secondBurstLife = GetEffectLength(m_secondBurstEffect, 0.0f);
  PostCreateVisualEffects();
}

void gmFlakBurstManager::Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) {
  gmWeaponManagerBase2::Startup(attribute, weaponCount, projectileCount);
  CreateVisualEffects();
  // Both burst effects must be found, even though the impacts below are built from the first
  // alone; with either missing, no impact is added and shells burst unseen.
  const bool bursts = m_firstBurstEffect != nullptr && m_secondBurstEffect != nullptr;
  CreatePools(true, true, bursts);
  for (int i = 0; i < weaponCount; ++i) AddWeapon(new gmFlakBurstWeapon(m_muzzleEffect));
  // A logic attribute of another type gives null here, and that null is what each motion then
  // receives.
  const auto* record = dynamic_cast<const gmWeaponLogicAttribute_FlakBurst*>(GetLogicAttribute());
  const qorString material = GetWeaponMaterial();
  for (int i = 0; i < projectileCount; ++i) {
    auto* shell = new gmFlakBurstProjectile(m_shellEffect);
    // Each shell gets a motion of its own, since position and detonation state belong to a single
    // flight.
    auto* logic = new gmWeaponLogic2_FlakBurst;
    logic->SetLogicAttribute(record);
    shell->SetLogic(logic);
    shell->CreateCollisionData(material);
    AddProjectile(shell);
  }
  if (!bursts) {
    qorPlatformOutputDebugString("gmFlakBurstManager: a burst effect is missing: the bursts show nothing\n");
    return;
  }
  // Both made with the first burst's effect.
  for (int i = 0; i < c_impactCount; ++i) AddImpact(new gmFlakBurstImpact(m_firstBurstEffect));
}

void gmFlakBurstManager::Update(float dt) {
  UpdateWeapons(dt);
  UpdateProjectiles(dt);
  UpdateImpacts(dt);
}

void gmFlakBurstManager::ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2*) {
  if (event.hitCode != 0 || m_impactPool == nullptr) return;
  // The cast holds because Startup adds no other kind of impact to this pool. With two bursts
  // still playing, a third gets null and shows nothing, but its area damage has already been
  // registered by the shell.
  auto* impact = static_cast<gmFlakBurstImpact*>(ReserveImpact());
  if (impact == nullptr) {
    qorPlatformOutputDebugString("gmFlakBurstManager: no burst impact is free: this burst shows nothing\n");
    return;
  }
  impact->Start(event.position, GetExplosionRadius(), m_firstBurstLife);
}
