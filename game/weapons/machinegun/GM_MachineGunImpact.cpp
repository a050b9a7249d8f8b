/*
 * Plays one impact effect for a set time: SetImpactData fills the parameter block the effect
 * instance was built over, Start begins the effect and its countdown, and Update ends it when the
 * time runs out.
 */
#include "game/weapons/machinegun/GM_MachineGunImpact.h"

#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"

gmMachineGunImpact::gmMachineGunImpact(const gmDataDrivenEffectHandle* impact)
    : m_impact(new gmDataDrivenEffectInstance(impact, m_block, s_ChargingWeaponImpactEffectParametersDescription)) {}

gmMachineGunImpact::~gmMachineGunImpact() {
  delete m_impact;
}

void gmMachineGunImpact::SetImpactData(const mlVector3D& position, const mlVector3D& normal, float charge) {
  m_block.position = position;
  m_block.normal = normal;
  // Turns the effect's Z axis onto the surface normal.
  m_block.orientation = mlQuaternionFromVectorRotation(mlVectorZ, normal);
  m_block.charge = charge;
}

void gmMachineGunImpact::Start(float duration) {
  m_timeLeft = duration;
  m_impact->StartEffect();
}

bool gmMachineGunImpact::Update(float dt) {
  m_timeLeft -= dt;
  if (m_timeLeft > 0.0f) return true;
  m_impact->EndEffect();
  return false;
}

void gmMachineGunImpact::Reset() {
  // Below zero, so an Update without a new Start reports the impact finished.
  m_timeLeft = -1.0f;
  m_impact->EndEffect();
}
