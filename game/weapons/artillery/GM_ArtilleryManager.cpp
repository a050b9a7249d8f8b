/*
 * Builds and serves the lobbed weapons, with one table row per weapon type supplying what differs
 * between them. The constructor looks up the row, and Startup then finds the effects, makes the
 * pools and fills them with weapons, shells and impacts, giving each shell its own motion logic
 * and collision handler. When a shell detonates, by contact or by fuse, its projectile calls
 * ApplyImpact, which plays the explosion, its shake and its sounds. The projectile and the
 * collision handler read the same rows through FindTypeData.
 */
#include "game/weapons/artillery/GM_ArtilleryManager.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/weapons/GM_WeaponLogicAttributeArtillery.h"
#include "game/weapons/artillery/GM_ArtilleryImpact.h"
#include "game/weapons/artillery/GM_ArtilleryProjectile.h"
#include "game/weapons/artillery/GM_ArtilleryWeapon.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/logic/GM_WeaponLogicArtillery.h"

namespace gmArtilleryManagerImpl {

using WT = gmWeaponTypes;
using SI = gmSurfaceImpactManager;
using M = gmArtilleryManager;

// The digits are the hit type's value in hexadecimal, so H10 is 0x10, the blast bit.
constexpr WT::HitType H8 = WT::HitType_Bullet;
constexpr WT::HitType H10 = WT::HitType_Blast;
constexpr WT::HitType H20 = WT::HitType_Explosion;

// clang-format off
constexpr M::TypeData c_types[] = {
    {WT::WeaponType_GrenadeLauncher, H20, SI::ImpactType_Explosion, "ArtilleryGrenadeBullet", "ArtilleryGrenadeImpact", "ArtilleryGrenadeMuzzle",
     1.0f, true, gmSoundID_GrenadeLauncher_Launch_Player, gmSoundID_None, 0, 0, true, 0.4f},
    {WT::WeaponType_Mortar, H20, SI::ImpactType_Mortar, "ArtilleryMortarBullet", "ArtilleryMortarImpact", "ArtilleryMortarMuzzle",
     0.0f, false, gmSoundID_None, gmSoundID_Projectile_Whistle, 3, 2, false, 0.8f},
    {WT::WeaponType_GrenadeJS, H10, SI::ImpactType_Default, "ArtilleryGrenadeJSBullet", "ArtilleryGrenadeJSImpact", "ArtilleryGrenadeJSMuzzle",
     0.0f, false, gmSoundID_None, gmSoundID_Projectile_Whistle, 3, 2, false, 1.0f},
    {WT::WeaponType_GrenadeMG, H20, SI::ImpactType_Default, "ArtilleryGrenadeMGBullet", "ArtilleryGrenadeMGImpact", "ArtilleryGrenadeMGMuzzle",
     0.67f, true, gmSoundID_None, gmSoundID_None, 3, 2, false, 0.3f},
    {WT::WeaponType_GrenadeGuerrilla, WT::HitType_EMP, SI::ImpactType_Mortar, "ArtilleryGrenadeEMPBullet", "ArtilleryGrenadeEMPImpact", "ArtilleryGrenadeEMPMuzzle",
     0.0f, false, gmSoundID_None, gmSoundID_Projectile_Whistle, 3, 2, false, 0.0f},
    {WT::WeaponType_Flare, H8, SI::ImpactType_Default, "ArtilleryFlareBullet", "ArtilleryFlareImpact", "ArtilleryFlareMuzzle",
     0.0f, false, gmSoundID_None, gmSoundID_Projectile_Whistle, 3, 2, false, 0.2f},
    {WT::WeaponType_GravmaulMortar, H10, SI::ImpactType_Mortar, "ArtilleryGravmaulBullet", "ArtilleryGravmaulImpact", "ArtilleryGravmaulMuzzle",
     0.0f, false, gmSoundID_None, gmSoundID_Projectile_Whistle, 1, 1, false, 1.0f},
    {WT::WeaponType_HulloxBurningBeam, H10, SI::ImpactType_Default, "ArtilleryHLXBullet", "ArtilleryHLXImpact", "ArtilleryHLXMuzzle",
     0.0f, false, gmSoundID_None, gmSoundID_None, 3, 2, false, 1.0f},
    {WT::WeaponType_HulloxMortar, H10, SI::ImpactType_HulloxWeapon, "ArtilleryHLXBullet", "ArtilleryHLXImpact", "ArtilleryHLXMuzzle",
     0.0f, false, gmSoundID_ArtilleryGuy_Fire, gmSoundID_Projectile_Whistle_HLXMortar, 3, 2, false, 1.2f},
};
// clang-format on

constexpr float c_impactFallbackLife = 1.5f;
const mlVector3D c_impactShake(0.0f, 1.5f, 1.2f);
constexpr float c_impactShakeReach = 10.0f;

}  // namespace gmArtilleryManagerImpl

// The pointer leads into a constant table, so it stays valid for the whole run and nobody frees
// it. A type with no row, such as WeaponType_HulloxBBExplosion, gives null, which callers must
// expect.
const gmArtilleryManager::TypeData* gmArtilleryManager::FindTypeData(gmWeaponTypes::WeaponType type) {
  for (const TypeData& row : gmArtilleryManagerImpl::c_types) {
    if (row.type == type) return &row;
  }
  return nullptr;
}

// The hit type and impact kind passed to the base are placeholders until the row replaces them. A
// missing row is let through here and becomes fatal in CreateVisualEffects.
gmArtilleryManager::gmArtilleryManager(gmWeaponTypes::WeaponType type)
    : gmWeaponManagerBase2(gmWeaponTypes::HitType_Bullet, type, gmSurfaceImpactManager::ImpactType_Default),
      m_data(FindTypeData(type)) {
  if (m_data != nullptr) {
    m_hitType = m_data->hitType;
    m_impactType = m_data->impactKind;
  }
}

void gmArtilleryManager::CreateVisualEffects() {
  PreCreateVisualEffects();
  // Has to come before the row's effect names are read. Startup also depends on it, since it later
  // uses m_data without a test.
  if (m_data == nullptr) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmArtilleryManager: weapon type %d is no artillery weapon\n", static_cast<int>(m_weaponType)));
    qorFatalErrorMinimal();
  }
  m_projectileEffect = FindEffect(m_data->bullet, s_ProjectileEffectParametersDescription);
  m_impactEffect = FindEffect(m_data->impact, s_WeaponImpactEffectParametersDescription);
  m_muzzleEffect = FindEffect(m_data->muzzle, s_FireEffectParametersDescription);
  PostCreateVisualEffects();
}

void gmArtilleryManager::Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) {
  gmWeaponManagerBase2::Startup(attribute, weaponCount, projectileCount);
  // The effect handles must be found first: the weapons, shells and impacts made below receive
  // them in their constructors.
  CreateVisualEffects();
  CreatePools(true, true, true);
  const bool lifts = m_weaponType == gmWeaponTypes::WeaponType_GrenadeLauncher;
  AddNamedWeapons(weaponCount, [&] { return new gmArtilleryWeapon(m_muzzleEffect, lifts); });
  // Null when the weapon's logic attribute is of another kind; the logic is built with it all the
  // same, and the collision handler's Bounce tests for that.
  const auto* record = dynamic_cast<const gmWeaponLogicAttributeArtillery*>(GetLogicAttribute());
  const qorString material = GetWeaponMaterial();
  for (int i = 0; i < projectileCount; ++i) {
    auto* projectile = new gmArtilleryProjectile(m_projectileEffect);
    projectile->SetLogic(new gmWeaponLogicArtillery(record));
    projectile->SetSpins(m_data->spins);
    projectile->CreateCollisionData(material);
    // Must follow CreateCollisionData, which makes the handler with a rebound angle of 1. Set
    // earlier, the value would be dropped without notice and a mortar shell, whose row has 0,
    // would bounce.
    projectile->SetReboundAngle(m_data->reboundAngle);
    AddProjectile(projectile);
  }
  // There are as many impacts as shells, but an impact plays on after its shell is done, so
  // ApplyImpact still has to cope with none being free.
  for (int i = 0; i < projectileCount; ++i) AddImpact(new gmArtilleryImpact(m_impactEffect));
}

void gmArtilleryManager::ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2*) {
  using namespace gmArtilleryManagerImpl;
  if (m_impactPool == nullptr) return;
  if (auto* impact = static_cast<gmArtilleryImpact*>(ReserveImpact())) {
    impact->SetImpactData(event.position, event.normal);
    impact->Start(GetEffectLength(m_impactEffect, c_impactFallbackLife));
    const float e = GetExplosionRadius();
    // A radius of 6 gives the distances 6 and 16. The row's shakeScale plays no part, so even the
    // EMP grenade, with scale 0, shakes here. For a fuse detonation this is the only shake; a
    // contact has usually added the collision handler's already.
    gmScriptRoutines::AddWorldShake(event.position, e, e + c_impactShakeReach, c_impactShake);
  }
  // The grenade launcher's row has 0 for both boom counts, so its own explosion sound takes their
  // place; a mortar asks for 3 near booms and 2 booms.
  if (m_data->grenadeLauncherExplode) PlayOneShot(gmSoundID_GrenadeLauncher_Explode, event.position, 2);
  PlayOneShot(gmSoundID_Boom_Near, event.position, m_data->boomNearCount);
  PlayOneShot(gmSoundID_Boom, event.position, m_data->boomCount);
}
