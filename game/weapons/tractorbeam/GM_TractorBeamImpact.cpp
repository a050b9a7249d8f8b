/*
 * Plays one impact effect on a countdown: Start arms it, Update spends the life and returns false
 * when the impact can go back to its pool.
 */
#include "game/weapons/tractorbeam/GM_TractorBeamImpact.h"

#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"

gmTractorBeamImpact::gmTractorBeamImpact(const gmDataDrivenEffectHandle* impact)
    : m_impact(new gmDataDrivenEffectInstance(impact, m_block, s_WeaponImpactEffectParametersDescription)) {}

gmTractorBeamImpact::~gmTractorBeamImpact() {
  delete m_impact;
}

void gmTractorBeamImpact::Start(const mlVector3D& position, float life) {
  m_life = life;
  m_block.position = position;
  m_impact->StartEffect();
}

bool gmTractorBeamImpact::Update(float dt) {
  m_life -= dt;
  // A life of exactly zero has run out, so the effect ends here.
  if (m_life > 0.0f) return true;
  m_impact->EndEffect();
  return false;
}

void gmTractorBeamImpact::Reset() {
  m_life = -1.0f;
  m_impact->EndEffect();
}
