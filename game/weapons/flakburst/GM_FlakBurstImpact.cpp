/*
 * Plays one burst effect for a set time: Start fills the parameter block and starts the effect,
 * and Update counts the life down, ends the effect and returns false when none is left.
 */
#include "game/weapons/flakburst/GM_FlakBurstImpact.h"

#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"

gmFlakBurstImpact::gmFlakBurstImpact(const gmDataDrivenEffectHandle* burst)
    : m_burst(new gmDataDrivenEffectInstance(burst, m_block, s_ChargingWeaponImpactEffectParametersDescription)) {}

gmFlakBurstImpact::~gmFlakBurstImpact() {
  delete m_burst;
}

void gmFlakBurstImpact::Start(const mlVector3D& position, float radius, float life) {
  m_block.position = position;
  m_block.normal = mlVectorX;
  m_block.orientation = mlQuaternionIdentity;
  m_block.radius = radius;
  m_block.charge = 1.0f;
  m_lifeLeft = life;
  m_burst->StartEffect();
}

bool gmFlakBurstImpact::Update(float dt) {
  m_lifeLeft -= dt;
  // A life of zero or less therefore ends on the first update with a non-negative step.
  if (m_lifeLeft > 0.0f) return true;
  m_burst->EndEffect();
  return false;
}

void gmFlakBurstImpact::Reset() {
  m_lifeLeft = -1.0f;
  m_burst->EndEffect();
}
