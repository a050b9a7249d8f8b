/*
 * Runs the shared air state with the double-jump height as its arc reference, and adds its own
 * timed change to Fall.
 */
#include "game/player/states/GM_MorphonStateDoubleJump.h"

#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"
#include "game/player/states/GM_MorphonStateMoveOnGround.h"

gmMorphonStateDoubleJump::gmMorphonStateDoubleJump(gmMorphonData* data)
    : gmMorphonStateFallBase(c_name, data, true) {}

void gmMorphonStateDoubleJump::DoStart(gmMorphonData& data) {
  Host(data).SetCameraScript(5, 0.3f);
  gmMorphonStateFallBase::DoStart(data);
  // The base start leaves the applied gravity as it was; setting it here skips the easing.
  data.appliedGravity = Character(data).m_gravity;
}

void gmMorphonStateDoubleJump::DoUpdate(gmMorphonData& data, float dt) {
  const float before = data.localVelocity.z;
  gmMorphonStateFallBase::DoUpdate(data, dt);
  if (!IsActive()) return;
  const float after = data.localVelocity.z;
  // Going from 0.1 to -0.06 in one update restarts the clock, so the climb does not count.
  if (before >= 0.0f && after < 0.0f) m_timeInState = 0.0f;
  if (after < 0.0f && m_timeInState > c_fallAfter) ChangeState(data, gmMorphonStateMoveOnGround::State_Fall);
}
