/*
 * Moves the robot at walking pace. The update handles the aim, picks a speed, turns the feet
 * toward the stick and derives the direction of motion from them; the post-update then applies the
 * walk and run rules shared with the base class. m_backward remembers which of the two cycles is
 * playing, so the cross-fade starts only when the direction flips.
 */
#include "game/player/states/GM_MorphonStateWalk.h"

#include "foundation/maths/ML_Scalar.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"

#include <algorithm>
#include <cmath>

gmMorphonStateWalk::gmMorphonStateWalk(gmMorphonData* data) : gmMorphonStateMoveOnGround(c_name, data) {
  if (data != nullptr) AddLocomotionCycles(*data, c_forwardAnimation, c_backwardAnimation);
}

void gmMorphonStateWalk::DoStart(gmMorphonData& data) {
  gmMorphonStateMoveOnGround::DoStart(data);
  gmMorphonStateHost& host = Host(data);
  host.SetFootSlipWeight(0.0f);
  host.SetCameraScript(5, 0.5f);
  m_backward = DoWeWantToMoveBackward(data);
  data.aimEnabled = true;
  data.readyStance = true;
  data.fireRequest = false;
  m_startTimer = c_startTime;
  // From a standstill there is no motion to continue, so it starts along the feet, or half a turn
  // from them when backing: feet at 0 give a move angle of pi.
  if (data.speed == 0.0f) data.moveAngle = m_backward ? mlAngleNormalise(data.feetAngle + c_pi) : data.feetAngle;
  host.FadeInAnimation(m_backward ? c_backwardAnimation : c_forwardAnimation, 0.3f);
  data.aimMode = 0;
}

void gmMorphonStateWalk::DoStop(gmMorphonData& data) {
  gmMorphonStateMoveOnGround::DoStop(data);
  gmMorphonStateHost& host = Host(data);
  // Both cycles are faded out because either may be playing, and a recent flip can leave the two
  // blending.
  host.FadeOutAnimation(c_forwardAnimation);
  host.FadeOutAnimation(c_backwardAnimation);
}

void gmMorphonStateWalk::DoUpdate(gmMorphonData& data, float dt) {
  AimUpdate(data, dt);
  m_startTimer = std::max(0.0f, m_startTimer - dt);
  HandleMoveOnGround(data, dt);
}

void gmMorphonStateWalk::HandleMoveOnGround(gmMorphonData& data, float dt) {
  const gmMetaGameHeliantStaticData& c = Character(data);
  data.FlattenLocalVelocity();
  float desired = PickDesiredSpeed(data);
  // A stick more than 90 degrees off the current motion, say 120, replaces the picked speed with
  // the walk's top speed while the robot turns back.
  if (std::fabs(mlAngleNormalise(data.moveHeading - data.localVelocityHeading)) > 0.5f * c_pi)
    desired = c.m_maxWalkSpeed;
  if (m_startTimer > 0.0f) desired = std::max(desired, data.modelScale * c.m_maxWalkSpeed);
  const float speed = PickFinalSpeed(data, dt, desired);
  const float rate = PickMaxTurnRate(data, speed);
  if (m_startTimer <= 0.0f) data.TurnMoveToward(data.moveHeading, dt, rate);
  const bool backward = DoWeWantToMoveBackward(data);
  if (backward != m_backward) {
    gmMorphonStateHost& host = Host(data);
    host.FadeOutAnimation(backward ? c_forwardAnimation : c_backwardAnimation);
    host.FadeInAnimation(backward ? c_backwardAnimation : c_forwardAnimation, 0.3f);
    m_backward = backward;
  }
  if (!m_backward) {
    data.TurnFeetToward(data.moveHeading, dt, 0.0f);
    data.moveAngle = data.feetAngle;
  } else {
    // When backing, the feet aim opposite to the stick and the motion opposite to the feet: a
    // stick at 180 degrees brings the feet to 0 and the motion to 180.
    data.TurnFeetToward(data.moveHeading + c_pi, dt, 0.0f);
    data.moveAngle = mlAngleNormalise(data.feetAngle + c_pi);
  }
  HandleMovement(data, speed, dt, c.m_distanceCoveredWalkAnimation);
  HandleFootDown(data, 0.0f, 0.48f, 0.53f, 0.98f, false);
}

void gmMorphonStateWalk::DoPostUpdate(gmMorphonData& data, float dt) {
  WalkRunPostUpdate(data, dt, false, nullptr);
}

// Raises a request and fires nothing itself; the start of the state clears it, so a request made
// earlier does not carry over.
void gmMorphonStateWalk::PrepareToFire(gmMorphonData& data) {
  data.fireRequest = true;
}
