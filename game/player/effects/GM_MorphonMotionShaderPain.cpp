/*
 * Tracks the current flinch with an index and a playing mark. The constructor registers both
 * animations with the host, TriggerPain starts one, and DoUpdate looks for its end and begins the
 * fade-out. Starting and stopping the shader both clear the mark.
 */
#include "game/player/effects/GM_MorphonMotionShaderPain.h"

#include "game/flow/UT_RandomSeed.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"

gmMorphonMotionShaderPain::gmMorphonMotionShaderPain(gmMorphonData* data) : gmMorphonState("Pain", data), m_data(data) {
  if (data == nullptr) return;
  for (const char* name : c_flinchNames) gmMorphonStateHost::Of(*data).AddAnimation(name, true, false, 1.0f, 1, 1.0f, 1, 0.6f);
}

void gmMorphonMotionShaderPain::TriggerPain() {
  if (!IsActive() || m_data == nullptr) return;
  gmMorphonStateHost& host = gmMorphonStateHost::Of(*m_data);
  if (m_playing) {
    host.FadeOutAnimationOver(c_flinchNames[m_current], 0.03f);
    m_playing = false;
  }
  const std::uint32_t seed = StepRandomSeed();
  // Bit 16 of the new seed decides: clear picks "ImpactTwo", set picks "ImpactOne". The same
  // flinch can come twice in a row, so it is rewound before it fades in.
  m_current = (seed & 0x10000u) == 0 ? 1 : 0;
  host.SetAnimationPercent(c_flinchNames[m_current], 0.0f);
  host.FadeInAnimation(c_flinchNames[m_current], 0.1f);
  m_playing = true;
}

void gmMorphonMotionShaderPain::DoUpdate(gmMorphonData& data, float dt) {
  if (!m_playing) return;
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  // Looking ahead by dt starts the fade-out in the frame that would reach the end.
  if (host.AnimationFinishesWithin(c_flinchNames[m_current], dt)) {
    host.FadeOutAnimationOver(c_flinchNames[m_current], 0.3f);
    m_playing = false;
  }
  data.flinch = 1.0f;
}

void gmMorphonMotionShaderPain::DoStart(gmMorphonData&) {
  m_playing = false;
}

void gmMorphonMotionShaderPain::DoStop(gmMorphonData& data) {
  m_playing = false;
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  // Both are faded, since an earlier flinch may still be fading out after the mark has moved on.
  for (const char* name : c_flinchNames) host.FadeOutAnimationOver(name, 0.01f);
}
