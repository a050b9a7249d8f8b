/*
 * Drives a timed dash: the start fixes the heading and the forward or backward choice, each update
 * imposes the dash speed again and turns the body until the timer runs out, and the stop fades
 * both animations and zeroes the shared timer. The chain count and its countdown live in the
 * shared data and the stop leaves them alone, so a following dash can still read them.
 */
#include "game/player/states/GM_MorphonStateDash.h"

#include "foundation/maths/ML_Scalar.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"

#include <cmath>

gmMorphonStateDash::gmMorphonStateDash(gmMorphonData* data) : gmMorphonStateAim(c_name, data) {
  m_allowedGizmites = 0;
  if (data == nullptr) return;
  for (const char* name : {c_forwardAnimation, c_backwardAnimation})
    gmMorphonStateHost::Of(*data).AddAnimation(name, true, true, 1.0f, 2, 1.0f);
}

void gmMorphonStateDash::DoStart(gmMorphonData& data) {
  gmMorphonStateHost& host = Host(data);
  const gmMetaGameHeliantStaticData& c = Character(data);
  host.HookAt("DashAt", host.GetPosition());
  m_timer = c.m_dashTime;
  data.dashTimer = m_timer;
  // The old countdown has to be read before the next line refills it; once it has run out, the
  // chain begins again at 1.
  data.dashCount = data.countdown > 0.0f ? data.dashCount + 1 : 1;
  data.countdown = c.m_dashTime + c_chainGrace;
  data.aimMode = 0;
  host.SetCameraScript(c_camera, c_cameraBlend);
  m_direction = data.moveVector;
  m_heading = data.moveHeading;
  if (m_direction.MagnitudeSquared() > 0.0f) {
    m_direction.Normalise();
  } else {
    // The stick is centred: straight ahead along the aim.
    m_heading = data.aimAngles.z;
    m_direction = mlVector3D(std::cos(m_heading), std::sin(m_heading), 0.0f);
  }
  data.SetLocalVelocity(m_direction * c.m_dashSpeed);
  // The difference is wrapped first, so a heading of -3.0 against an aim of 3.0 counts as about
  // 0.28 rad and plays forward, not as 6.0 and backward.
  const float off = mlAngleNormalise(m_heading - data.aimAngles.z);
  m_backward = std::fabs(off) > c_backwardAngle;
  host.FadeInAnimation(m_backward ? c_backwardAnimation : c_forwardAnimation, c_fadeIn);
}

void gmMorphonStateDash::DoStop(gmMorphonData& data) {
  gmMorphonStateHost& host = Host(data);
  host.FadeOutAnimation(c_forwardAnimation);
  host.FadeOutAnimation(c_backwardAnimation);
  data.dashTimer = 0.0f;
}

void gmMorphonStateDash::DoUpdate(gmMorphonData& data, float dt) {
  AimUpdate(data, dt);
  // Just the speed is imposed; the direction is the one the velocity has now, so m_direction
  // matters only at the start.
  data.SetLocalVelocity(data.localVelocityDirection * Character(data).m_dashSpeed);
  float target = data.localVelocityHeading;
  if (m_backward) target += mlPi;
  data.TurnFeetToward(target, dt, c_turnRate);
  data.TurnMoveToward(target, dt, c_turnRate);
  m_timer -= dt;
  data.dashTimer = m_timer > 0.0f ? m_timer : 0.0f;
  if (m_timer < 0.0f) ChangeState(data, c_stateSkid);
}

void gmMorphonStateDash::DoPostUpdate(gmMorphonData& data, float dt) {
  MovementPostUpdate(data, dt);
  gmMorphonStateHost& host = Host(data);
  if (host.GroundUnder()) host.SetPlayerHeight(false, true);
}
