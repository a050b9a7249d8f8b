/*
 * Brakes the robot after a run, or lets steep ground carry it downhill. DoStart cuts the entry
 * speed and makes the first slope decision; each update then renews m_onSlope and either
 * accelerates the robot along the slope or slows it. DoPostUpdate reads the same flag, so idle can
 * follow only off the slope, while a jump or lost ground ends the skid in either case.
 */
#include "game/player/states/GM_MorphonStateSkid.h"

#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"

#include <cmath>

gmMorphonStateSkid::gmMorphonStateSkid(gmMorphonData* data) : gmMorphonStateMoveOnGround(c_name, data) {
  m_allowedGizmites = c_allowedGizmites;
  if (data != nullptr) Host(*data).AddAnimation(c_animation, true, true, 1.0f, 1, 1.0f);
}

bool gmMorphonStateSkid::RechargeGizmite(gmMorphonData&, std::uint64_t id) {
  return (id & (c_gizmiteDash | c_gizmiteEnhancedDash)) == 0;
}

bool gmMorphonStateSkid::DoPulseGizmite(gmMorphonData& data, std::uint64_t id, std::uint32_t flags) {
  // Only the activating pulse of a dash leaves the skid; other pulses change nothing and still
  // return true.
  if ((id & (c_gizmiteDash | c_gizmiteEnhancedDash)) != 0 && (flags & c_pulseActivated) != 0)
    ChangeState(data, State_Dash);
  return true;
}

void gmMorphonStateSkid::DoStart(gmMorphonData& data) {
  gmMorphonStateMoveOnGround::DoStart(data);
  gmMorphonStateHost& host = Host(data);
  host.SetCameraScript(5, 2.0f);
  host.SetAnimationPercent(c_animation, 0.0f);
  host.FadeInAnimation(c_animation, 0.166f);
  data.aimMode = 2;
  data.readyStance = false;
  data.aimEnabled = true;
  data.orientationBlend = 0.3f;
  host.Hook("StartSkid");
  // The steeper the ground, the more of the speed goes on entry.
  const float keep = std::fabs(data.localGroundNormal.z);
  data.FlattenLocalVelocity();
  // The normal's z is the cosine of the tilt, so ground at 60° leaves half the speed.
  data.SetLocalVelocity(data.localVelocity * keep);
  host.StopMotionShader(0);
  m_onSlope = data.localGroundNormal.z < data.slideCosines[1];
}

void gmMorphonStateSkid::DoStop(gmMorphonData& data) {
  gmMorphonStateMoveOnGround::DoStop(data);
  gmMorphonStateHost& host = Host(data);
  host.FadeOutAnimation(c_animation);
  host.Hook("StopSkid");
  host.StartMotionShader(0);
  host.SetFootDown(gmMorphonStateHost::Foot_None, false);
}

void gmMorphonStateSkid::DoUpdate(gmMorphonData& data, float dt) {
  AimUpdate(data, dt);
  Host(data).Hook("Skidding");
  HandleMoveOnGround(data, dt);
}

void gmMorphonStateSkid::HandleMoveOnGround(gmMorphonData& data, float dt) {
  const gmMetaGameHeliantStaticData& c = Character(data);
  // Once sliding, only ground flatter than the recovery angle ends the slide.
  const float limit = m_onSlope ? data.slideCosines[2] : data.slideCosines[1];
  // Two limits keep the flag from flickering at the edge: were they 0.7 to start and 0.8 to end,
  // ground at 0.75 would not start a slide but would keep one going.
  m_onSlope = data.localGroundNormal.z < limit;
  if (m_onSlope) {
    mlVector3D v = data.localVelocity;
    // The double cross product below points uphill along the ground. With a negative gravity this
    // factor is negative too, so the push goes downhill; a normal z of 0.6 takes 0.4 of gravity.
    const float a = (1.0f - data.localGroundNormal.z) * dt * c.m_gravity;
    mlVector3D d = mlVectorCross(data.groundNormal, mlVectorCross(data.groundNormal, data.upVector * -1.0f));
    d.NormaliseSafe();
    d.z = 0.0f;
    v.x += d.x * a;
    v.y += d.y * a;
    if (v.MagnitudeSquared() > c_maxSlideSpeed * c_maxSlideSpeed) {
      v.Normalise();
      v = v * c_maxSlideSpeed;
    }
    data.SetLocalVelocity(v);
    return;
  }
  data.FlattenLocalVelocity();
  // Braking is linear: a top speed of 20 and a fill time of 0.5 take off 4 in 0.1 s. A time of
  // zero or less makes the step the whole speed, which stops the robot at once.
  const float step = c.m_fillToZeroSkidTime > 0.0f ? c.m_maxRunSpeed / c.m_fillToZeroSkidTime * dt : data.speed;
  const float speed = data.speed > step ? data.speed - step : 0.0f;
  data.SetLocalVelocity(data.localVelocityDirection * speed);
}

void gmMorphonStateSkid::DoPostUpdate(gmMorphonData& data, float dt) {
  MovementPostUpdate(data, dt);
  if (WasPressed(data, c_commandJump)) {
    HandleJump(data, true);
    ChangeState(data, State_Jump);
    return;
  }
  gmMorphonStateHost& host = Host(data);
  if (host.GroundUnder()) {
    host.SetPlayerHeight(false, true);
    if (!m_onSlope && data.speed <= Character(data).m_minWalkSpeed) ChangeState(data, State_Idle);
  } else {
    ChangeState(data, State_Fall);
  }
}
