/*
 * Builds the boss cannon's weapons, shots and impact flashes and starts a flash where a shot
 * strikes. Startup looks up the three effects first, because the pooled objects take them in their
 * constructors. A hit then comes back through ApplyImpact, which draws on the impact pool filled
 * there.
 */
#include "game/weapons/energyblastarea/GM_EnergyBlastAreaManager.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/energyblastarea/GM_EnergyBlastAreaImpact.h"
#include "game/weapons/energyblastarea/GM_EnergyBlastAreaProjectile.h"
#include "game/weapons/energyblastarea/GM_EnergyBlastAreaWeapon.h"

gmEnergyBlastAreaManager::gmEnergyBlastAreaManager(gmWeaponTypes::WeaponType type)
    : gmWeaponManagerBase2(gmWeaponTypes::HitType_Default, type, gmSurfaceImpactManager::ImpactType_Default) {
  if (type == gmWeaponTypes::WeaponType_GravmaulCannon) m_hitType = gmWeaponTypes::HitType_Blast;
}

void gmEnergyBlastAreaManager::CreateVisualEffects() {
  PreCreateVisualEffects();
  if (m_weaponType != gmWeaponTypes::WeaponType_GravmaulCannon) {
    // The message goes out before the fatal error, which ends the program, so the log names the
    // type that was asked for.
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmEnergyBlastAreaManager: weapon type %d has no energy blast area effects\n", static_cast<int>(m_weaponType)));
    qorFatalErrorMinimal();
  }
  m_muzzleEffect = FindEffect("LaserAreaGVMCANMuzzle", s_FireEffectParametersDescription);
  m_projectileEffect = FindEffect("LaserAreaGVMCANBullet", s_ProjectileEffectParametersDescription);
  m_impactEffect = FindEffect("LaserAreaGVMCANImpact", s_WeaponImpactEffectParametersDescription);
  PostCreateVisualEffects();
}

void gmEnergyBlastAreaManager::Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) {
  gmWeaponManagerBase2::Startup(attribute, weaponCount, projectileCount);
  CreateVisualEffects();
  // Weapons and shots get their pools now; the impact pool waits until its effect is known to
  // exist.
  CreatePools(true, true, false);
  AddNamedWeapons(weaponCount, [&] { return new gmEnergyBlastAreaWeapon(m_muzzleEffect); });
  for (int i = 0; i < projectileCount; ++i) AddStraightShot(new gmEnergyBlastAreaProjectile(m_projectileEffect));
  if (m_impactEffect == nullptr) return;
  CreatePools(false, false, true);
  // As many impacts as projectiles, so each pooled shot can have its own flash.
  for (int i = 0; i < projectileCount; ++i) AddImpact(new gmEnergyBlastAreaImpact(m_impactEffect));
}

void gmEnergyBlastAreaManager::ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2*) {
  // The cast relies on Startup adding nothing but area impacts to this pool. With none free, the
  // hit goes without a flash.
  if (auto* impact = static_cast<gmEnergyBlastAreaImpact*>(ReserveImpact()))
    impact->Start(event.position, GetEffectLength(m_impactEffect, 0.0f));
}
