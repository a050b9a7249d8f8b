/*
 * Connects a beam ray to its weapon: Setup switches the ray on at the muzzle, SetSource re-aims
 * it, and a separate glow effect built on m_block starts and ends with it. The ray and the glow
 * are each tested before use, so either may be absent. m_block is not written here; placing the
 * glow is left to derived classes.
 */
#include "game/weapons/managers/GM_WeaponBeamProjectile.h"

#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponManagerBase2.h"
#include "game/weapons/logic/GM_WeaponLogic2_BeamRay.h"

gmWeaponBeamProjectile::gmWeaponBeamProjectile(const gmDataDrivenEffectHandle* beam) {
  if (beam != nullptr)
    m_beam = new gmDataDrivenEffectInstance(beam, m_block, s_LaserProjectileEffectParametersDescription);
}

gmWeaponBeamProjectile::~gmWeaponBeamProjectile() {
  delete m_beam;
}

gmWeaponLogic2_BeamRay* gmWeaponBeamProjectile::GetBeam() const {
  // Null both when there is no logic and when the logic is of another kind, so callers need one
  // test.
  return dynamic_cast<gmWeaponLogic2_BeamRay*>(GetLogic());
}

void gmWeaponBeamProjectile::SetSource(mlVector3D start, mlVector3D direction) {
  if (gmWeaponLogic2_BeamRay* beam = GetBeam()) beam->Set(start, direction);
}

void gmWeaponBeamProjectile::Setup(const mlVector3D& position, const mlQuaternion& orientation) {
  if (gmWeaponLogic2_BeamRay* beam = GetBeam()) {
    beam->Init(position, orientation);
    // The aim is the orientation's X axis: the identity aims along (1, 0, 0).
    beam->Set(position, orientation.TransformVectorX());
    beam->SetOrientation(orientation);
    beam->SetActive(true);
  }
  EnableCollision();
  if (m_beam != nullptr) m_beam->StartEffect();
}

void gmWeaponBeamProjectile::EndEffects() {
  if (m_beam != nullptr) m_beam->EndEffect();
}

void gmWeaponBeamProjectile::Flash(gmSurfaceImpactManager::ImpactEvent& event) {
  gmWeaponManagerBase2* manager = GetWeapon() != nullptr ? GetWeapon()->GetWeaponManager() : nullptr;
  if (manager != nullptr) manager->ApplyImpact(event, this);
}
