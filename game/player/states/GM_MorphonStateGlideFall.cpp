/*
 * Builds on the common fall, overriding its gravity, blend and velocity after the base start so
 * that these values stand.
 */
#include "game/player/states/GM_MorphonStateGlideFall.h"

#include "game/player/GM_MorphonData.h"

gmMorphonStateGlideFall::gmMorphonStateGlideFall(gmMorphonData* data) : gmMorphonStateFallBase(c_name, data, true) {
  m_fallFadeTime = c_fadeTime;
  m_allowedGizmites = 0;
}

void gmMorphonStateGlideFall::DoStart(gmMorphonData& data) {
  gmMorphonStateFallBase::DoStart(data);
  data.appliedGravity = c_floatGravity;
  data.orientationBlend = c_orientationBlend;
  data.SetLocalVelocity(mlVector3DZero);
}

void gmMorphonStateGlideFall::DoUpdate(gmMorphonData& data, float dt) {
  gmMorphonStateFallBase::DoUpdate(data, dt);
  // The base update may have left this state, and the aim is then no longer its to change.
  if (!IsActive()) return;
  // Pitch loses a tenth each update: 0.5, 0.45, 0.405.
  data.aimAngles.y += c_aimLevelRate * (0.0f - data.aimAngles.y);
}
