/*
 * Keeps the airborne part of a jump on top of the fall base: the start puts the character's
 * gravity on and rewinds the arc, and each post-update looks for the way down. The ground state
 * has set the launch velocity beforehand.
 */
#include "game/player/states/GM_MorphonStateJump.h"

#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"
#include "game/player/states/GM_MorphonStateMoveOnGround.h"

#include <algorithm>

gmMorphonStateJump::gmMorphonStateJump(gmMorphonData* data) : gmMorphonStateFallBase(c_name, data, true) {}

void gmMorphonStateJump::DoStart(gmMorphonData& data) {
  gmMorphonStateHost& host = Host(data);
  host.SetCameraScript(5, 0.3f);
  gmMorphonStateFallBase::DoStart(data);
  // Follows the base start so that this value stands whatever that start wrote.
  data.appliedGravity = Character(data).m_gravity;
  m_arcPercent = 0.0f;
  host.SetAnimationPercent(c_arcAnimation, 0.0f);
  if (host.HasBoostJump()) host.HookBoostJump("BoostJumpStartAt", 0.0f);
}

void gmMorphonStateJump::DoStop(gmMorphonData& data) {
  gmMorphonStateFallBase::DoStop(data);
  if (Host(data).HasBoostJump()) Host(data).HookBoostJump("BoostJumpStopAt", 0.0f);
}

void gmMorphonStateJump::DoPostUpdate(gmMorphonData& data, float dt) {
  gmMorphonStateFallBase::DoPostUpdate(data, dt);
  // The base post-update may already have ended the jump.
  if (!IsActive()) return;
  // The effect is full by mid-arc: 0.25 gives 0.5, and 0.5 or more gives 1.
  if (Host(data).HasBoostJump()) Host(data).HookBoostJump("BoostJumpingAt", std::min(1.0f, 2.0f * m_arcPercent));
  if (data.localVelocity.z < 0.0f && m_timeInState > c_fallAfter)
    ChangeState(data, gmMorphonStateMoveOnGround::State_Fall);
}
