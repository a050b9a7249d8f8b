/*
 * Builds the pools behind the tractor beam and turns the beam's contacts into impacts. Startup
 * fills the pools with weapons, projectiles and impacts that share the three effect handles. In a
 * frame, Update runs the weapons first; each moves its own beam, and a beam that touches something
 * comes back through ApplyImpact. The impacts are counted down after that.
 */
#include "game/weapons/tractorbeam/GM_TractorBeamManager.h"

#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Beam.h"
#include "game/weapons/logic/GM_WeaponLogic2_TractorBeam.h"
#include "game/weapons/managers/GM_Weapon2Pool.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"
#include "game/weapons/tractorbeam/GM_TractorBeamImpact.h"
#include "game/weapons/tractorbeam/GM_TractorBeamProjectile.h"
#include "game/weapons/tractorbeam/GM_TractorBeamWeapon.h"


gmTractorBeamManager::gmTractorBeamManager(gmWeaponTypes::WeaponType type)
    : gmWeaponManagerBase2(gmWeaponTypes::HitType_TractorBeam, type, gmSurfaceImpactManager::ImpactType_Contact) {}

int gmTractorBeamManager::ImpactCount(int projectileCount) {
  // With c_extraImpacts at 6, zero or one projectile gives 6 impacts, two give 8 and ten give 16.
  return projectileCount < 2 ? c_extraImpacts : projectileCount + c_extraImpacts;
}

void gmTractorBeamManager::CreateVisualEffects() {
  PreCreateVisualEffects();
  m_fireEffect = FindEffect("TractorBeamMuzzle", s_FireEffectParametersDescription);
  m_projectileEffect = FindEffect("TractorBeamBullet", s_LaserProjectileEffectParametersDescription);
  m_impactEffect = FindEffect("TractorBeamImpact", s_WeaponImpactEffectParametersDescription);
  PostCreateVisualEffects();
}

void gmTractorBeamManager::Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) {
  gmWeaponManagerBase2::Startup(attribute, weaponCount, projectileCount);
  // The effects are looked up before any object is built, since the weapons, projectiles and
  // impacts below take the handles in their constructors.
  CreateVisualEffects();
  CreatePools(true, true, true);
  AddNamedWeapons(weaponCount, [&] { return new gmTractorBeamWeapon(m_fireEffect); });
  const auto* logicAttribute = dynamic_cast<const gmWeaponLogicAttribute_Beam*>(GetLogicAttribute());
  const qorString material = GetWeaponMaterial();
  for (int i = 0; i < projectileCount; ++i) {
    auto* projectile = new gmTractorBeamProjectile(m_projectileEffect);
    auto* logic = new gmWeaponLogic2_TractorBeam(c_beamCollisionTypes);
    projectile->SetLogic(logic);
    projectile->CreateCollisionData(material);
    logic->SetLogicAttribute(logicAttribute);
    // The helper is fetched after CreateCollisionData, the step that sets up the projectile's
    // collision side.
    logic->SetCollisionHelper(projectile->GetCollisionHelper());
    AddProjectile(projectile);
  }
  const int impacts = ImpactCount(projectileCount);
  for (int i = 0; i < impacts; ++i) AddImpact(new gmTractorBeamImpact(m_impactEffect));
}

void gmTractorBeamManager::Update(float dt) {
  if (m_weaponPool != nullptr) {
    for (gmWeaponBase2* weapon = m_weaponPool->GetFirstActiveWeapon(); weapon != nullptr;
         weapon = m_weaponPool->GetNextWeapon(weapon)) {
      weapon->Update(dt);
    }
  }
  if (m_impactPool == nullptr) return;
  for (gmWeaponImpactBase* impact = m_impactPool->GetFirstActiveImpact(); impact != nullptr;) {
    // The next impact is taken before this one can be released, because a released impact may no
    // longer lead on to the rest of the active ones.
    gmWeaponImpactBase* next = m_impactPool->GetNextImpact(impact);
    if (!impact->Update(dt)) m_impactPool->ReleaseImpact(impact);
    impact = next;
  }
}

void gmTractorBeamManager::ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2*) {
  // Returning here skips the surface impact too, so a contact beside a live impact leaves no new
  // mark of either kind.
  if (m_impactPool != nullptr && gmEnergyBlastImpact::LiveFlashNear(*m_impactPool, event.position, c_impactSpacing))
    return;
  auto* impact = static_cast<gmTractorBeamImpact*>(ReserveImpact());
  if (impact == nullptr) return;
  impact->Start(event.position, GetEffectLength(m_impactEffect, c_defaultImpactLife));
  // Contacts with creatures and objects arrive with zero flags and get the impact effect alone.
  if (event.surfaceFlags != 0 && gmSurfaceImpactManager::s_instance != nullptr)
    gmSurfaceImpactManager::s_instance->SpawnImpact(event, m_impactType, 0);
}
