/*
 * Plays an impact effect at a point for a set time: Start places and begins it, Update counts the
 * time down and ends it, Reset cuts it short.
 */
#include "game/weapons/ribbonbeam/GM_RibbonBeamImpact.h"

#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"

gmRibbonBeamImpact::gmRibbonBeamImpact(const gmDataDrivenEffectHandle* impact)
    : m_impact(new gmDataDrivenEffectInstance(impact, m_block, s_WeaponImpactEffectParametersDescription)) {}

gmRibbonBeamImpact::~gmRibbonBeamImpact() {
  delete m_impact;
}

void gmRibbonBeamImpact::Start(const mlVector3D& position, float life) {
  m_life = life;
  m_block.position = position;
  m_impact->StartEffect();
}

// False means the time has run out and the effect has been ended.
bool gmRibbonBeamImpact::Update(float dt) {
  m_life -= dt;
  if (m_life > 0.0f) return true;
  m_impact->EndEffect();
  return false;
}

void gmRibbonBeamImpact::Reset() {
  m_life = -1.0f;
  m_impact->EndEffect();
}
