/*
 * Sets up the pools behind the ribbon beams and keeps their weapons and impact flashes running.
 * Startup looks up the effects, creates the pools, then fills them with weapons, projectiles that
 * each carry their own logic, and flashes. Update ticks the active weapons and then the flashes,
 * handing each finished flash back to its pool. A projectile that touches something calls
 * ApplyImpact, which takes a flash from that same pool.
 */
#include "game/weapons/ribbonbeam/GM_RibbonBeamManager.h"

#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/logic/GM_WeaponLogic2_RibbonBeam.h"
#include "game/weapons/managers/GM_Weapon2Pool.h"
#include "game/weapons/managers/GM_WeaponImpactPool.h"
#include "game/weapons/ribbonbeam/GM_RibbonBeamImpact.h"
#include "game/weapons/ribbonbeam/GM_RibbonBeamProjectile.h"
#include "game/weapons/ribbonbeam/GM_RibbonBeamWeapon.h"

gmRibbonBeamManager::gmRibbonBeamManager(gmWeaponTypes::WeaponType type)
    : gmWeaponManagerBase2(gmWeaponTypes::HitType_Bullet, type, gmSurfaceImpactManager::ImpactType_Default) {}

int gmRibbonBeamManager::StrandCount(gmWeaponTypes::WeaponType type) {
  return type == gmWeaponTypes::WeaponType_RibbonBeam3 ? 3 : 2;
}

void gmRibbonBeamManager::CreateVisualEffects() {
  const bool three = m_weaponType == gmWeaponTypes::WeaponType_RibbonBeam3;
  PreCreateVisualEffects();
  m_muzzleEffect = FindEffect(three ? "RibbonBeam3Muzzle" : "RibbonBeam2Muzzle", s_FireEffectParametersDescription);
  m_strandEffect =
      FindEffect(three ? "RibbonBeam3Bullet" : "RibbonBeam2Bullet", s_RibbonBeamEffectParametersDescription);
  // Stays null for the two-strand beam, which has no centre effect of its own.
  m_centreEffect = three ? FindEffect("RibbonBeam3Bullet2", s_RibbonBeamEffectParametersDescription) : nullptr;
  m_impactEffect =
      FindEffect(three ? "RibbonBeam3Impact" : "RibbonBeam2Impact", s_WeaponImpactEffectParametersDescription);
  PostCreateVisualEffects();
}

void gmRibbonBeamManager::Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) {
  gmWeaponManagerBase2::Startup(attribute, weaponCount, projectileCount);
  // Effects come first because the weapons, projectiles and flashes below are built from these
  // handles; the pools must exist before anything is added to them.
  CreateVisualEffects();
  CreatePools(true, true, true);
  for (int i = 0; i < weaponCount; ++i) {
    auto* weapon = new gmRibbonBeamWeapon(m_muzzleEffect);
    weapon->SetReportName(gmWeaponTypes::GetWeaponStringFromType(m_weaponType));
    AddWeapon(weapon);
  }
  const int c = StrandCount(m_weaponType);
  const qorString material = attribute != nullptr ? attribute->GetWeaponMaterialType() : qorString();
  for (int i = 0; i < projectileCount; ++i) {
    // Rows and strands are both c, so a projectile holds 3 x 3 = 9 effect instances for type 10
    // and 2 x 2 = 4 otherwise.
    auto* projectile = new gmRibbonBeamProjectile(m_strandEffect, m_centreEffect, c, c);
    auto* logic = new gmWeaponLogic2_RibbonBeam;
    logic->SetSegmentsInUse(c);
    projectile->SetLogic(logic);
    projectile->CreateCollisionData(material);
    // The helper is fetched only after CreateCollisionData has run on the projectile.
    logic->SetCollisionHelper(projectile->GetCollisionHelper());
    AddProjectile(projectile);
  }
  // Two strands give 8 flashes, three give 10.
  for (int i = 0; i < 2 * c + 4; ++i) AddImpact(new gmRibbonBeamImpact(m_impactEffect));
}

void gmRibbonBeamManager::Update(float dt) {
  if (m_weaponPool != nullptr)
    for (gmWeaponBase2* weapon = m_weaponPool->GetFirstActiveWeapon(); weapon != nullptr;
         weapon = m_weaponPool->GetNextWeapon(weapon))
      weapon->Update(dt);
  if (m_impactPool == nullptr) return;
  for (gmWeaponImpactBase* impact = m_impactPool->GetFirstActiveImpact(); impact != nullptr;) {
    // The next flash is read before this one can be released, since releasing takes it off the
    // active list being walked.
    gmWeaponImpactBase* next = m_impactPool->GetNextImpact(impact);
    if (!impact->Update(dt)) m_impactPool->ReleaseImpact(impact);
    impact = next;
  }
}

void gmRibbonBeamManager::ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2*) {
  if (m_impactPool == nullptr || gmEnergyBlastImpact::LiveFlashNear(*m_impactPool, event.position, c_flashSpacing))
    return;
  // With no flash free, the impact simply goes unshown.
  auto* impact = static_cast<gmRibbonBeamImpact*>(ReserveImpact());
  if (impact == nullptr) return;
  impact->Start(event.position, GetEffectLength(m_impactEffect, 0.0f));
}
