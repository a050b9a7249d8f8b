/*
 * Holds what the launcher managers share: loading effects by weapon type, building the weapons,
 * filling the projectile pool and turning a hit into an impact. A subclass's Startup calls
 * StartWeapons first, which loads the effects and makes the pools, and then adds its own
 * projectiles and impacts built on those effects. On a hit, ApplyImpact takes a free impact from
 * the pool, and EndProjectile sends a spent projectile back. The tuning is read through
 * GetLauncherAttribute, which may give null, so its users test for that.
 */
#include "game/weapons/launcher/GM_LauncherManager.h"

#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Launcher.h"
#include "game/weapons/launcher/GM_LauncherImpact.h"
#include "game/weapons/launcher/GM_LauncherWeapon.h"
#include "game/weapons/logic/GM_WeaponLogic2.h"
#include "game/weapons/managers/GM_WeaponProjectileBase2.h"

#include <cmath>

namespace gmLauncherManagerImpl {

using WT = gmWeaponTypes;
using M = gmLauncherManager;

constexpr const gmParameterDescription* c_weaponImpact = s_WeaponImpactEffectParametersDescription;
constexpr const gmParameterDescription* c_mineImpact = s_MineImpactEffectParametersDescription;
constexpr const gmParameterDescription* c_chargingImpact = s_ChargingWeaponImpactEffectParametersDescription;
constexpr const gmParameterDescription* c_empBlast = s_EMPBlastParametersDescription;

// clang-format off
constexpr M::TypeData c_types[] = {
    {WT::WeaponType_Cannon, "CannonCharge", "CannonMuzzle", "CannonBullet", "CannonImpact", c_chargingImpact},
    {WT::WeaponType_ImpactGun, nullptr, "ImpactGunMuzzle", "ImpactGunBullet", "ImpactGunImpact", c_chargingImpact},
    {WT::WeaponType_LimpetMine, nullptr, "LimpetMineMuzzle", "LimpetMineBullet", "LimpetMineImpact", c_mineImpact},
    {WT::WeaponType_DropMine, nullptr, "DropMineMuzzle", "DropMineBullet", "DropMineImpact", c_mineImpact},
    {WT::WeaponType_DarkVitrion, "DarkVitrionCharge", "DarkVitrionMuzzle", "DarkVitrionBullet", "DarkVitrionImpact", c_chargingImpact},
    {WT::WeaponType_Scrambler, nullptr, "ScramblerMuzzle", "ScramblerBullet", "ScramblerImpact", c_empBlast},
    {WT::WeaponType_VortexCannon, nullptr, "VortexCannonMuzzle", "VortexCannonBullet", "VortexCannonImpact", c_weaponImpact},
    {WT::WeaponType_UltimateSecondary, "UltimateSCharge", "UltimateSMuzzle", "UltimateSBullet", "UltimateSImpact", c_chargingImpact},
};
// clang-format on

constexpr float c_impactFallbackLife = 1.0f;

}  // namespace gmLauncherManagerImpl

const gmLauncherManager::TypeData* gmLauncherManager::FindTypeData(gmWeaponTypes::WeaponType type) {
  for (const TypeData& row : gmLauncherManagerImpl::c_types) {
    if (row.type == type) return &row;
  }
  return nullptr;
}

gmLauncherManager::gmLauncherManager(gmWeaponTypes::WeaponType type)
    : gmWeaponManagerBase2(gmWeaponTypes::HitType_Bullet, type, gmSurfaceImpactManager::ImpactType_Default) {
  // The base constructor is given the bullet hit type for every weapon; the ultimate secondary
  // gets its blast type only here, once the base is built.
  m_hitType = type == gmWeaponTypes::WeaponType_UltimateSecondary ? gmWeaponTypes::HitType_Blast
                                                                  : gmWeaponTypes::HitType_Bullet;
}

void gmLauncherManager::CreateVisualEffects() {
  PreCreateVisualEffects();
  // For a type without a row the handles stay as they were, yet the pre and post steps still run
  // as a pair.
  if (const TypeData* row = FindTypeData(m_weaponType)) {
    // Only the charge name is tested, because it is the only name that is null in some rows; a new
    // row must give the other three.
    if (row->charge != nullptr) m_chargeEffect = FindEffect(row->charge, s_ChargingFireEffectParametersDescription);
    m_muzzleEffect = FindEffect(row->muzzle, s_ChargingFireEffectParametersDescription);
    m_bulletEffect = FindEffect(row->bullet, s_ChargingProjectileEffectParametersDescription);
    m_impactEffect = FindEffect(row->impact, row->impactDescription);
  }
  PostCreateVisualEffects();
}

gmWeaponLogicAttribute_Launcher* gmLauncherManager::GetLauncherAttribute() const {
  // The cast also gives null when the logic attribute is of another kind, so a weapon with
  // different tuning looks the same as one with none.
  return m_attribute != nullptr ? dynamic_cast<gmWeaponLogicAttribute_Launcher*>(m_attribute->logicAttribute) : nullptr;
}

gmWeaponLogicAttribute* gmLauncherManager::SubLogic(int index) const {
  const gmWeaponLogicAttribute_Launcher* launcher = GetLauncherAttribute();
  return launcher != nullptr ? launcher->GetLogic(index) : nullptr;
}

void gmLauncherManager::StartWeapons(gmWeaponAttribute* attribute, int weaponCount, const WeaponSettings& settings,
                                     bool impacts) {
  gmWeaponManagerBase2::Startup(attribute, weaponCount, 0);
  // The effects must be loaded before the loop, since each weapon takes the charge and muzzle
  // handles in its constructor. The call is virtual, so a subclass that overrides it gets its
  // extra effects loaded at this point too.
  CreateVisualEffects();
  // The pools have to exist before weapons, projectiles or impacts are added; the caller fills the
  // last two after this method returns.
  CreatePools(true, true, impacts);
  for (int i = 0; i < weaponCount; ++i) {
    auto* weapon = new gmLauncherWeapon(m_chargeEffect, m_muzzleEffect);
    weapon->SetReleaseOnFire(settings.releaseOnFire);
    weapon->SetChargeShakeScale(settings.chargeShakeScale);
    weapon->SetArcAim(settings.arcAim);
    AddNamedWeapon(weapon);
  }
}

void gmLauncherManager::AddLauncherProjectile(gmWeaponProjectileBase2* projectile, gmWeaponLogic2* logic,
                                              const qorString& material) {
  projectile->SetLogic(logic);
  projectile->CreateCollisionData(material);
  AddProjectile(projectile);
}

gmCreatureBase* gmLauncherManager::OwnerOf(const gmWeaponProjectileBase2* projectile) {
  // A projectile whose weapon was not set has no owner, so callers must accept null, as they must
  // for a null projectile.
  const gmWeaponBase2* weapon = projectile != nullptr ? projectile->GetWeapon() : nullptr;
  return weapon != nullptr ? weapon->GetWeaponOwner() : nullptr;
}

mlQuaternion gmLauncherManager::Onto(const mlVector3D& axis, const mlVector3D& normal) {
  // The axis is the impact's own direction that should stand out from the surface. With axis +Z
  // and normal (1, 0, 0), for example, the result is a quarter turn about +Y.
  return mlQuaternionFromVectorRotation(axis, normal);
}

float gmLauncherManager::GetImpactLength() const {
  return GetEffectLength(m_impactEffect, gmLauncherManagerImpl::c_impactFallbackLife);
}

void gmLauncherManager::EndProjectile(gmWeaponProjectileBase2* projectile) {
  if (projectile == nullptr) return;
  projectile->EndEffects();
  // Collision goes off before the projectile returns to the pool, so that it reports no further
  // hit while it waits there.
  projectile->DisableCollision();
  ReclaimProjectile(projectile);
}

void gmLauncherManager::ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2*) {
  // The cast is unchecked, so a manager that keeps this version must put only gmLauncherImpact
  // objects into its impact pool. With none free, the hit simply leaves no impact.
  auto* impact = static_cast<gmLauncherImpact*>(ReserveImpact());
  if (impact == nullptr) return;
  impact->Start(GetImpactLength(), event.position, Onto(mlVectorZ, event.normal));
  // The 0.0f stands where the impact gun passes its charge; this version has no charge to report.
  impact->SetExtraData(event, 0.0f);
}
