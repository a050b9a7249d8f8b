/*
 * Sets up the laser bolt weapons, one manager for each weapon type, from a table of tags, hit
 * types and sounds. The constructor takes the hit type from the type's row, and Startup turns the
 * row's tag into effect names, then builds weapons, bolts and impacts with the effects found.
 * ApplyImpact draws on the impacts made there. A new type needs a row in the table before its
 * manager can start up.
 */
#include "game/weapons/energyblast/GM_EnergyBlastManager.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/effects/datadriven/GM_DataDrivenEffect.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectConfig.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/energyblast/GM_EnergyBlastImpact.h"
#include "game/weapons/energyblast/GM_EnergyBlastProjectile.h"
#include "game/weapons/energyblast/GM_EnergyBlastWeapon.h"

#include <string>

namespace gmEnergyBlastManagerImpl {

using WT = gmWeaponTypes;
using TD = gmEnergyBlastManager::TypeData;

// The hit type of every row but the heavy tank's, which is a blast.
constexpr WT::HitType H8 = WT::HitType_Bullet;
// Fills the sound slots that a type leaves unused: the second fire sound of most rows, and both of
// them for the jet bike's gun.
constexpr gmSoundID None = gmSoundID_None;

// Type, tag, hit type, fire sounds, the first's doppler flag, trail and its priority.
// clang-format off
constexpr TD c_types[] = {
    {WT::WeaponType_LaserLG, "LG", H8, {gmSoundID_Energy_Blast_2, None}, true, gmSoundID_LightGrunt_WeaponTrail, 6},
    {WT::WeaponType_LaserMG, "MG", H8, {gmSoundID_Energy_Blast_1, None}, true, gmSoundID_LightGrunt_WeaponTrail, 6},
    {WT::WeaponType_LaserHG, "HG", H8, {gmSoundID_Energy_Blast_3, None}, true, gmSoundID_HeavyGrunt_PistolTrail, 5},
    {WT::WeaponType_LaserSarge, "S", H8, {gmSoundID_Energy_Blast_3, None}, true, None, 0},
    {WT::WeaponType_LaserSniper, "JS", H8, {gmSoundID_Energy_Blast_2, None}, true, None, 0},
    {WT::WeaponType_LaserShieldArm, "SA", H8, {gmSoundID_ShieldArm_EnergyBlast, None}, true, None, 0},
    {WT::WeaponType_LaserTankSpider, "ST", H8, {gmSoundID_Galeth_Armpistol, None}, true, gmSoundID_HeavyGrunt_PistolTrail, 5},
    {WT::WeaponType_LaserTankHeavy, "HT", WT::HitType_Blast, {gmSoundID_Energy_Blast_3, None}, true, None, 0},
    {WT::WeaponType_LaserTurret, "TURR", H8, {gmSoundID_Turret_Fire, None}, false, gmSoundID_Turret_Fire_Trail, 5},
    {WT::WeaponType_LaserSentryDrone, "SD", H8, {gmSoundID_Energy_Blast_2, None}, true, gmSoundID_LightGrunt_WeaponTrail, 6},
    {WT::WeaponType_MachineGunJetBike, "JB", H8, {None, None}, true, None, 0},
    {WT::WeaponType_GltWristLaser, "GLTWrist", H8, {gmSoundID_Galeth_Armpistol, None}, true, None, 0},
    {WT::WeaponType_GltMachineGun, "GLTMG", H8, {gmSoundID_Galeth_MachineGun, None}, true, None, 0},
    {WT::WeaponType_SkyrendLaser, "SKRLAS", H8, {gmSoundID_Energy_Blast_2, gmSoundID_Energy_Blast_3}, true, None, 0},
    {WT::WeaponType_GravmaulLaser, "GVMLAS", H8, {gmSoundID_Gravmaul_Laser, gmSoundID_Gravmaul_Laser2}, true, None, 0},
    {WT::WeaponType_HulloxLaser, "HLXLAS", H8, {None, None}, true, None, 0},
};
// clang-format on

}  // namespace gmEnergyBlastManagerImpl

gmEnergyBlastManager::gmEnergyBlastManager(gmWeaponTypes::WeaponType type)
    : gmWeaponManagerBase2(gmWeaponTypes::HitType_Default, type, gmSurfaceImpactManager::ImpactType_Default) {
  // The base class is given the default hit type because the real one comes from the table. It has
  // to be set here, before anything relies on it.
  SetHitType(type);
  m_impactType = gmSurfaceImpactManager::ImpactType_Contact;
}

// Null for a type without a row. SetHitType accepts that, while GetTag treats it as fatal.
const gmEnergyBlastManager::TypeData* gmEnergyBlastManager::FindTypeData(gmWeaponTypes::WeaponType type) {
  for (const TypeData& row : gmEnergyBlastManagerImpl::c_types) {
    if (row.type == type) return &row;
  }
  return nullptr;
}

// Without a tag no effect name can be built, so a type missing from the table is logged by number
// and ends in a fatal error. Such a manager can be constructed, but its Startup gets no further
// than CreateVisualEffects.
const char* gmEnergyBlastManager::GetTag(gmWeaponTypes::WeaponType type) {
  const TypeData* row = FindTypeData(type);
  if (row == nullptr) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmEnergyBlastManager: weapon type %d has no energy blast tag\n", static_cast<int>(type)));
    qorFatalErrorMinimal();
  }
  return row->tag;
}

void gmEnergyBlastManager::SetHitType(gmWeaponTypes::WeaponType type) {
  // A type without a row keeps the hit type it already has, which after construction is the
  // default.
  if (const TypeData* row = FindTypeData(type)) m_hitType = row->hitType;
}

void gmEnergyBlastManager::CreateVisualEffects() {
  PreCreateVisualEffects();
  // The tag is the middle of all three names: "LG" gives "LaserLGMuzzle", "LaserLGBullet" and
  // "LaserLGImpact". Changing a tag in the table therefore changes which effects are looked up.
  const std::string tag = GetTag(m_weaponType);
  m_muzzleEffect = FindEffect(("Laser" + tag + "Muzzle").c_str(), s_FireEffectParametersDescription);
  m_bulletEffect = FindEffect(("Laser" + tag + "Bullet").c_str(), s_ProjectileEffectParametersDescription);
  m_impactEffect = FindEffect(("Laser" + tag + "Impact").c_str(), s_WeaponImpactEffectParametersDescription);
  PostCreateVisualEffects();
}

void gmEnergyBlastManager::Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) {
  gmWeaponManagerBase2::Startup(attribute, weaponCount, projectileCount);
  // Must come before the pools are filled, since the weapons, bolts and impacts are constructed
  // with the handles it finds.
  CreateVisualEffects();
  // The impact pool is left out here and made further down, only when the type has an impact
  // effect.
  CreatePools(true, true, false);
  AddNamedWeapons(weaponCount, [&] { return new gmEnergyBlastWeapon(m_muzzleEffect); });
  for (int i = 0; i < projectileCount; ++i) AddStraightShot(new gmEnergyBlastProjectile(m_bulletEffect));
  if (m_impactEffect == nullptr) return;
  CreatePools(false, false, true);
  // One impact for each bolt, so twelve bolts get twelve.
  for (int i = 0; i < projectileCount; ++i) AddImpact(new gmEnergyBlastImpact(m_impactEffect));
}

void gmEnergyBlastManager::ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2*) {
  // The cast holds because Startup adds no other class of impact. When none can be reserved, the
  // hit simply goes without a flash.
  auto* impact = static_cast<gmEnergyBlastImpact*>(ReserveImpact());
  if (impact == nullptr) return;
  // The handle, its effect and the effect's current configuration are each tested, as the flash's
  // length is read from the last of them.
  const gmDataDrivenEffectConfig* config = m_impactEffect != nullptr && m_impactEffect->GetEffect() != nullptr
                                               ? m_impactEffect->GetEffect()->GetCurrentConfig()
                                               : nullptr;
  // The flash lasts until its longest component ends. Without a configuration the time is 0, and
  // the first update ends it. The orientation is not set here, unlike for the electric arc.
  impact->Start(event.position, config != nullptr ? config->GetMaxComponentEndTime() : 0.0f);
}
