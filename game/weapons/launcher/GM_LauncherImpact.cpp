/*
 * Counts the impact's time down and ends its effect when none is left; a missing effect is
 * tolerated on destruction and in EndEffect.
 */
#include "game/weapons/launcher/GM_LauncherImpact.h"

#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"

gmLauncherImpact::~gmLauncherImpact() {
  delete m_effect;
}

void gmLauncherImpact::EndEffect() {
  if (m_effect != nullptr) m_effect->EndEffect();
}

bool gmLauncherImpact::Update(float dt) {
  m_time -= dt;
  if (m_time > 0.0f) return true;
  EndEffect();
  return false;
}

void gmLauncherImpact::Reset() {
  m_time = -1.0f;
  EndEffect();
}
