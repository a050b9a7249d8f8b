/*
 * Plays an impact effect at a given point and counts its life down on each Update, whose false
 * answer tells that the time is up.
 */
#include "game/weapons/sniperrifle/GM_SniperRifleImpact.h"

#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"

gmSniperRifleImpact::gmSniperRifleImpact(const gmDataDrivenEffectHandle* impact)
    : m_impact(new gmDataDrivenEffectInstance(impact, m_block, s_WeaponImpactEffectParametersDescription)) {}

gmSniperRifleImpact::~gmSniperRifleImpact() {
  delete m_impact;
}

void gmSniperRifleImpact::Start(const mlVector3D& position, float life) {
  m_life = life;
  m_block.position = position;
  m_impact->StartEffect();
}

bool gmSniperRifleImpact::Update(float dt) {
  m_life -= dt;
  if (m_life > 0.0f) return true;
  m_impact->EndEffect();
  return false;
}

// The negative life makes an Update that comes without a new Start answer false at once.
void gmSniperRifleImpact::Reset() {
  m_life = -1.0f;
  m_impact->EndEffect();
}
