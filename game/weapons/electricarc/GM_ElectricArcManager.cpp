/*
 * Fills an electric arc gun's pools at startup and places its impact flashes. Startup looks the
 * effects up before it creates anything, because the weapons, beams and impacts take their handles
 * from the members that the lookup sets. ApplyImpact later works on the impact pool built there
 * and drops a flash where a live one already covers the place.
 */
#include "game/weapons/electricarc/GM_ElectricArcManager.h"

#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Beam.h"
#include "game/weapons/electricarc/GM_ElectricArcImpact.h"
#include "game/weapons/electricarc/GM_ElectricArcProjectile.h"
#include "game/weapons/electricarc/GM_ElectricArcWeapon.h"
#include "game/weapons/logic/GM_WeaponLogic2_BeamRay.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"

namespace gmElectricArcManagerImpl {

// The row is the weapon level. The column order is the one CreateVisualEffects indexes by number,
// so the two have to change together.
constexpr const char* c_names[2][4] = {
    {"ElectricArc1Muzzle", "ElectricArc1Bullet", "ElectricArc1Bullet2", "ElectricArc1Impact"},
    {"ElectricArc2Muzzle", "ElectricArc2Bullet", "ElectricArc2Bullet2", "ElectricArc2Impact"},
};

}  // namespace gmElectricArcManagerImpl

gmElectricArcManager::gmElectricArcManager(WeaponLevel level)
    : gmWeaponManagerBase2(
          gmWeaponTypes::HitType_Bullet,
          level == Level_0 ? gmWeaponTypes::WeaponType_ElectricArc1 : gmWeaponTypes::WeaponType_ElectricArc2,
          gmSurfaceImpactManager::ImpactType_Contact),
      m_level(level) {}

const char* const* gmElectricArcManager::GetEffectNames(int level) {
  if (level != Level_0 && level != Level_1) return nullptr;
  return gmElectricArcManagerImpl::c_names[level];
}

void gmElectricArcManager::CreateVisualEffects() {
  PreCreateVisualEffects();
  // For a level without names the four handles stay null.
  if (const char* const* names = GetEffectNames(m_level)) {
    m_muzzleEffect = FindEffect(names[0], s_FireEffectParametersDescription);
    m_beamEffect = FindEffect(names[1], s_LaserProjectileEffectParametersDescription);
    m_subArcEffect = FindEffect(names[2], s_LaserProjectileEffectParametersDescription);
    m_impactEffect = FindEffect(names[3], s_WeaponImpactEffectParametersDescription);
  }
  PostCreateVisualEffects();
}

void gmElectricArcManager::Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) {
  gmWeaponManagerBase2::Startup(attribute, weaponCount, projectileCount);
  CreateVisualEffects();
  CreatePools(true, true, true);
  AddNamedWeapons(weaponCount, [&] { return new gmElectricArcWeapon(m_muzzleEffect); });
  // The cast gives null when the attribute is of another kind, and that null is handed to each
  // beam's logic as it is.
  const auto* logicAttribute = dynamic_cast<const gmWeaponLogicAttribute_Beam*>(GetLogicAttribute());
  const qorString material = GetWeaponMaterial();
  for (int i = 0; i < projectileCount; ++i) {
    auto* beam = new gmElectricArcProjectile(m_beamEffect, m_subArcEffect, GetSubArcCount());
    auto* logic = new gmWeaponLogic2_BeamRay(c_beamMask);
    beam->SetLogic(logic);
    beam->CreateCollisionData(material);
    logic->SetLogicAttribute(logicAttribute);
    AddProjectile(beam);
  }
  // Three beams get 3 + 6 = 9 impacts; one beam, or none, gets 6.
  const int impacts = projectileCount >= 2 ? projectileCount + c_extraImpacts : c_extraImpacts;
  for (int i = 0; i < impacts; ++i) AddImpact(new gmElectricArcImpact(m_impactEffect));
}

void gmElectricArcManager::ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2*) {
  // The test comes before an impact is reserved, so a beam resting on one spot doesn't use up the
  // pool frame by frame. Returning here skips the surface impact as well.
  if (m_impactPool == nullptr || gmEnergyBlastImpact::LiveFlashNear(*m_impactPool, event.position, c_flashSpacing))
    return;
  auto* impact = static_cast<gmElectricArcImpact*>(ReserveImpact());
  if (impact == nullptr) return;
  // The effect's +Z axis is turned onto the normal; an event whose normal is +Z leaves the flash
  // unturned.
  impact->SetOrientation(mlQuaternionFromVectorRotation(mlVectorZ, event.normal));
  impact->Start(event.position, GetEffectLength(m_impactEffect, 0.0f));
  if (event.surfaceFlags != 0 && gmSurfaceImpactManager::s_instance != nullptr)
    gmSurfaceImpactManager::s_instance->SpawnImpact(event, gmSurfaceImpactManager::ImpactType_Contact, 0);
}
