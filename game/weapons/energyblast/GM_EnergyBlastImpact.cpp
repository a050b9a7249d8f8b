#include "game/weapons/energyblast/GM_EnergyBlastImpact.h"

#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"

gmEnergyBlastImpact::gmEnergyBlastImpact(const gmDataDrivenEffectHandle* impact)
    : m_impact(new gmDataDrivenEffectInstance(impact, m_block, s_WeaponImpactEffectParametersDescription)) {}

gmEnergyBlastImpact::~gmEnergyBlastImpact() {
  delete m_impact;
}

void gmEnergyBlastImpact::Start(const mlVector3D& position, float time) {
  m_timeLeft = time;
  m_block.position = position;
  m_impact->StartEffect();
}

bool gmEnergyBlastImpact::Update(float dt) {
  m_timeLeft -= dt;
  if (m_timeLeft > 0.0f) return true;
  m_impact->EndEffect();
  return false;
}

void gmEnergyBlastImpact::Reset() {
  m_timeLeft = -1.0f;
  m_impact->EndEffect();
}
