/*
 * Prepares the weapons, beams and blasts of the area plasma cannon and shows a beam's hit. Startup
 * runs the base setup, finds the effects, creates the pools and fills them in that order, since
 * the objects are built from the effect handles. Each beam receives its own ray motion, tuned by a
 * shared beam attribute. ApplyImpact later draws on the impact pool that Startup filled.
 */
#include "game/weapons/plasmacannonarea/GM_PlasmaCannonAreaManager.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Beam.h"
#include "game/weapons/logic/GM_WeaponLogic2_BeamRay.h"
#include "game/weapons/plasmacannonarea/GM_PlasmaCannonAreaImpact.h"
#include "game/weapons/plasmacannonarea/GM_PlasmaCannonAreaProjectile.h"
#include "game/weapons/plasmacannonarea/GM_PlasmaCannonAreaWeapon.h"

// Only the one supported type gets the blast hit type. Another type passes through here and is
// stopped during Startup.
gmPlasmaCannonAreaManager::gmPlasmaCannonAreaManager(gmWeaponTypes::WeaponType type) {
  m_weaponType = type;
  m_impactType = gmSurfaceImpactManager::ImpactType_Contact;
  if (type == gmWeaponTypes::WeaponType_SkyrendCannon) m_hitType = gmWeaponTypes::HitType_Blast;
}

void gmPlasmaCannonAreaManager::CreateVisualEffects() {
  PreCreateVisualEffects();
  // Checked before the lookups because the effect names below belong to this one weapon type.
  if (m_weaponType != gmWeaponTypes::WeaponType_SkyrendCannon) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gmPlasmaCannonAreaManager: weapon type %d has no plasma cannon area effects\n",
                                       static_cast<int>(m_weaponType)));
    qorFatalErrorMinimal();
  }
  m_muzzleEffect = FindEffect("PlasmaAreaSKRCANMuzzle", s_FireEffectParametersDescription);
  m_projectileEffect = FindEffect("PlasmaAreaSKRCANBullet", s_LaserProjectileEffectParametersDescription);
  m_impactEffect = FindEffect("PlasmaAreaSKRCANImpact", s_WeaponImpactEffectParametersDescription);
  PostCreateVisualEffects();
}

void gmPlasmaCannonAreaManager::Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) {
  gmWeaponManagerBase2::Startup(attribute, weaponCount, projectileCount);
  // The weapons, beams and impacts below take their handles from this call; before it they are
  // null.
  CreateVisualEffects();
  CreatePools(true, true, true);
  AddNamedWeapons(weaponCount, [&] { return new gmPlasmaCannonAreaWeapon(m_muzzleEffect); });
  // The cast gives null for an attribute of another class, and the motions would then be handed
  // null.
  const auto* logicAttribute = dynamic_cast<const gmWeaponLogicAttribute_Beam*>(GetLogicAttribute());
  const qorString material = GetWeaponMaterial();
  for (int i = 0; i < projectileCount; ++i) {
    auto* beam = new gmPlasmaCannonAreaProjectile(m_projectileEffect);
    // One motion per beam, because it carries the state of that beam's ray; the mask sets what the
    // ray is tested against.
    auto* logic = new gmWeaponLogic2_BeamRay(c_beamMask);
    logic->SetLogicAttribute(logicAttribute);
    beam->SetLogic(logic);
    beam->CreateCollisionData(material);
    AddProjectile(beam);
  }
  // There are as many impacts as beams: with 4 beams, 4 blasts can play at once. A fifth hit
  // during that time finds none free.
  for (int i = 0; i < projectileCount; ++i) AddImpact(new gmPlasmaCannonAreaImpact(m_impactEffect));
}

void gmPlasmaCannonAreaManager::ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2*) {
  auto* impact = static_cast<gmPlasmaCannonAreaImpact*>(ReserveImpact());
  // With no free impact the call ends here, so the surface impact is left out together with the
  // blast.
  if (impact == nullptr) return;
  impact->Start(event.position, GetEffectLength(m_impactEffect, 0.0f));
  // Zero flags mean the event names no surface to mark, and the surface impact manager may not
  // exist, so both are checked.
  if (event.surfaceFlags != 0 && gmSurfaceImpactManager::s_instance != nullptr)
    gmSurfaceImpactManager::s_instance->SpawnImpact(event, m_impactType, 0);
}
