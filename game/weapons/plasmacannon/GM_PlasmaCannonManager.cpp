/*
 * Prepares the plasma cannon's weapons, beams and impact flashes and shows the result of a hit.
 * Startup finds the effects first and then builds the three pools from them, giving each beam a
 * ray motion of its own. A weapon reserves a beam from here when it shoots and hands it back when
 * it resets.
 */
#include "game/weapons/plasmacannon/GM_PlasmaCannonManager.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"
#include "game/weapons/attributes/GM_WeaponAttribute.h"
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Beam.h"
#include "game/weapons/logic/GM_WeaponLogic2_BeamRay.h"
#include "game/weapons/plasmacannon/GM_PlasmaCannonImpact.h"
#include "game/weapons/plasmacannon/GM_PlasmaCannonProjectile.h"
#include "game/weapons/plasmacannon/GM_PlasmaCannonWeapon.h"

// Other types can be constructed too; they are stopped only when Startup reaches
// CreateVisualEffects.
gmPlasmaCannonManager::gmPlasmaCannonManager(gmWeaponTypes::WeaponType type) {
  m_weaponType = type;
  m_impactType = gmSurfaceImpactManager::ImpactType_Contact;
  if (type == gmWeaponTypes::WeaponType_PlasmaCannon1) m_hitType = gmWeaponTypes::HitType_Blast;
}

void gmPlasmaCannonManager::CreateVisualEffects() {
  PreCreateVisualEffects();
  if (m_weaponType != gmWeaponTypes::WeaponType_PlasmaCannon1) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmPlasmaCannonManager: weapon type %d has no plasma cannon effects\n", static_cast<int>(m_weaponType)));
    qorFatalErrorMinimal();
  }
  m_muzzleEffect = FindEffect("PlasmaSTMuzzle", s_FireEffectParametersDescription);
  m_beamEffect = FindEffect("PlasmaSTBullet", s_LaserProjectileEffectParametersDescription);
  m_impactEffect = FindEffect("PlasmaSTImpact", s_WeaponImpactEffectParametersDescription);
  PostCreateVisualEffects();
}

void gmPlasmaCannonManager::Startup(gmWeaponAttribute* attribute, int weaponCount, int projectileCount) {
  gmWeaponManagerBase2::Startup(attribute, weaponCount, projectileCount);
  // Sets the effect handles that the constructors below receive, so it cannot move further down.
  CreateVisualEffects();
  CreatePools(true, true, true);
  AddNamedWeapons(weaponCount, [&] { return new gmPlasmaCannonWeapon(m_muzzleEffect); });
  // Null when the attribute is not a beam's; the motions are then given null.
  const auto* logicAttribute = dynamic_cast<const gmWeaponLogicAttribute_Beam*>(GetLogicAttribute());
  const qorString material = GetWeaponMaterial();
  for (int i = 0; i < projectileCount; ++i) {
    auto* beam = new gmPlasmaCannonProjectile(m_beamEffect);
    // The motion holds the source, tip and hit of one ray, so beams cannot share it. Only the
    // attribute is common to them.
    auto* logic = new gmWeaponLogic2_BeamRay(c_beamMask);
    logic->SetLogicAttribute(logicAttribute);
    beam->SetLogic(logic);
    beam->CreateCollisionData(material);
    AddProjectile(beam);
  }
  for (int i = 0; i < projectileCount; ++i) AddImpact(new gmPlasmaCannonImpact(m_impactEffect));
}

void gmPlasmaCannonManager::ApplyImpact(gmSurfaceImpactManager::ImpactEvent& event, gmWeaponProjectileBase2*) {
  // The flash and the surface impact are independent, so a hit on the world still marks the
  // surface when the pool is empty.
  if (auto* impact = static_cast<gmPlasmaCannonImpact*>(ReserveImpact()))
    impact->Start(event.position, GetEffectLength(m_impactEffect, 0.0f));
  // The beam leaves the flags at 0 when it strikes a creature or object, so such a hit gives a
  // flash alone. A world hit whose material has, say, surface type 3 gives both.
  if (event.surfaceFlags != 0 && gmSurfaceImpactManager::s_instance != nullptr)
    gmSurfaceImpactManager::s_instance->SpawnImpact(event, m_impactType, 0);
}
