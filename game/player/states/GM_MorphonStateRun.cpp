/*
 * Runs the robot with one of two strafe cycles, forward or backward. DoStart picks the cycle, and
 * each update aims and then moves: HandleMoveOnGround chooses a speed, derives a turn rate from
 * it, turns the move angle at that rate and lets the feet follow. The sharp-turn flag raised on
 * the way goes to WalkRunPostUpdate, so the move has to run before the post-update.
 */
#include "game/player/states/GM_MorphonStateRun.h"

#include "foundation/maths/ML_Scalar.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"

#include <cmath>

gmMorphonStateRun::gmMorphonStateRun(gmMorphonData* data) : gmMorphonStateMoveOnGround(c_name, data) {
  if (data != nullptr) AddLocomotionCycles(*data, c_forwardAnimation, c_backwardAnimation);
}

void gmMorphonStateRun::DoStart(gmMorphonData& data) {
  gmMorphonStateMoveOnGround::DoStart(data);
  gmMorphonStateHost& host = Host(data);
  host.SetFootSlipWeight(0.0f);
  host.SetCameraScript(5, 0.5f);
  m_backward = DoWeWantToMoveBackward(data);
  data.readyStance = true;
  data.aimEnabled = true;
  host.StartMotionShader(0);
  m_sharpTurn = false;
  host.FadeInAnimation(m_backward ? c_backwardAnimation : c_forwardAnimation, 0.3f);
  data.aimMode = 0;
}

void gmMorphonStateRun::DoStop(gmMorphonData& data) {
  gmMorphonStateMoveOnGround::DoStop(data);
  gmMorphonStateHost& host = Host(data);
  // Either cycle may be playing by now, since m_backward can flip during the run, so both are
  // faded.
  host.FadeOutAnimation(c_forwardAnimation);
  host.FadeOutAnimation(c_backwardAnimation);
  host.StopMotionShader(0);
}

void gmMorphonStateRun::DoUpdate(gmMorphonData& data, float dt) {
  AimUpdate(data, dt);
  HandleMoveOnGround(data, dt);
}

void gmMorphonStateRun::HandleMoveOnGround(gmMorphonData& data, float dt) {
  const gmMetaGameHeliantStaticData& c = Character(data);
  data.FlattenLocalVelocity();
  // Normalising first makes headings of 170° and -170° count as 20° apart, not 340°. This method
  // only raises the flag; DoStart clears it.
  if (std::fabs(mlAngleNormalise(data.moveHeading - data.localVelocityHeading)) > 0.5f * c_pi) m_sharpTurn = true;
  const float speed = PickFinalSpeed(data, dt, PickDesiredSpeed(data));
  const float rate = PickMaxTurnRate(data, speed);
  data.TurnMoveToward(data.moveHeading, dt, rate);
  const bool backward = DoWeWantToMoveBackward(data);
  if (backward != m_backward) {
    gmMorphonStateHost& host = Host(data);
    host.FadeOutAnimation(backward ? c_forwardAnimation : c_backwardAnimation);
    host.FadeInAnimation(backward ? c_backwardAnimation : c_forwardAnimation, 0.3f);
    m_backward = backward;
  }
  // Running backward, the feet point half a turn away from the travel: a move angle of 30° asks
  // for 210°.
  data.TurnFeetToward(m_backward ? data.moveAngle + c_pi : data.moveAngle, dt, 0.0f);
  HandleMovement(data, speed, dt, c.m_distanceCoveredRunAnimation);
  HandleFootDown(data, 0.0f, 0.31f, 0.5f, 0.86f, true);
}

void gmMorphonStateRun::DoPostUpdate(gmMorphonData& data, float dt) {
  WalkRunPostUpdate(data, dt, true, &m_sharpTurn);
}

void gmMorphonStateRun::PrepareToFire(gmMorphonData& data) {
  data.fireRequest = true;
}
