/*
 * Keeps the robot still, turns it to its aim and alternates two idle animations on a timer. The
 * update handles the timer, the aim and the turning and ends with no velocity; the post-update
 * finishes the movement, then reads the ground, the stick and the commands to choose the next
 * state. The ready stance is shared with the firing code: a start or a shot raises it and the
 * timer running out drops it.
 */
#include "game/player/states/GM_MorphonStateIdle.h"

#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"

gmMorphonStateIdle::gmMorphonStateIdle(gmMorphonData* data) : gmMorphonStateMoveOnGround(c_name, data) {
  if (data == nullptr) return;
  gmMorphonStateHost& host = Host(*data);
  for (const char* name : c_idleAnimations) {
    host.AddAnimation(name, true, true, 1.0f, 2, 1.0f);
    host.SetAnimationPlayback(name, 1.0f, false);
    // The idles blend from the robot's still.
    host.SetAnimationDetails(name, -1.0f, -1.0f, true);
  }
}

// Raises the stance again if an idle switch had dropped it. Shots less than 5 s apart therefore
// hold both the stance and the current idle.
void gmMorphonStateIdle::PrepareToFire(gmMorphonData& data) {
  data.readyStance = true;
  data.fireRequest = true;
  m_idleTimer = c_idleTime;
}

void gmMorphonStateIdle::DoStart(gmMorphonData& data) {
  gmMorphonStateMoveOnGround::DoStart(data);
  gmMorphonStateHost& host = Host(data);
  m_currentIdle = 0;
  host.FadeInAnimation(c_idleAnimations[0], c_startFadeTime);
  m_idleTimer = c_idleTime;
  data.readyStance = true;
  data.aimEnabled = true;
  data.orientationBlend = 1.0f;
  host.StartMotionShader(0);
  host.SetFootSlipWeight(1.0f);
  data.SetLocalVelocity(mlVector3DZero);
  data.aimMode = 0;
  host.SetCameraScript(5, 0.3f);
}

void gmMorphonStateIdle::DoStop(gmMorphonData& data) {
  gmMorphonStateMoveOnGround::DoStop(data);
  gmMorphonStateHost& host = Host(data);
  host.SetFootSlipWeight(0.0f);
  host.StopMotionShader(0);
  // Either idle may be playing, or both during a switch, so both are faded out.
  host.FadeOutAnimation(c_idleAnimations[0]);
  host.FadeOutAnimation(c_idleAnimations[1]);
}

void gmMorphonStateIdle::DoUpdate(gmMorphonData& data, float dt) {
  m_idleTimer -= dt;
  // At 0.02 s a frame the 5 s run out after about 250 frames. The timer is then set anew, not
  // added to, so any overshoot is dropped.
  if (m_idleTimer <= 0.0f) {
    gmMorphonStateHost& host = Host(data);
    if (m_currentIdle == 0 || m_currentIdle == 1) host.FadeOutAnimation(c_idleAnimations[m_currentIdle]);
    data.readyStance = false;
    m_currentIdle = m_currentIdle == 0 ? 1 : 0;
    host.FadeInAnimation(c_idleAnimations[m_currentIdle], c_switchFadeTime);
    m_idleTimer = c_idleTime;
  }
  AimUpdate(data, dt);
  data.FlattenLocalVelocity();
  data.TurnMoveToward(data.baseAngle, dt, c_pi);
  data.TurnFeetToward(data.baseAngle, dt, c_pi);
  data.SetLocalVelocity(mlVector3DZero);
}

void gmMorphonStateIdle::DoPostUpdate(gmMorphonData& data, float dt) {
  MovementPostUpdate(data, dt);
  gmMorphonStateHost& host = Host(data);
  if (host.GroundUnder())
    host.SetPlayerHeight(false, true);
  else
    ChangeState(data, State_Fall);
  // Without ground the checks below may still choose another state in the same frame.
  if (data.localGroundNormal.z < data.slideCosines[0]) {
    ChangeState(data, State_Fall);
    return;
  }
  if (data.localGroundNormal.z < data.slideCosines[1]) {
    ChangeState(data, State_Skid);
    return;
  }
  // A stick at exactly 0.5 does not walk, while a speed of exactly m_minWalkSpeed does.
  if (data.moveStick.Magnitude() > 0.5f || data.horizontalSpeed >= Character(data).m_minWalkSpeed) {
    ChangeState(data, State_Walk);
    return;
  }
  // One command is taken a frame: jump goes before transform, and transform before look.
  if (WasPressed(data, c_commandJump)) {
    HandleJump(data, false);
    ChangeState(data, State_Jump);
  } else if (WasPressed(data, c_commandTransform)) {
    ChangeState(data, State_TransformToVehicle);
  } else if (WasPressed(data, c_commandLook) || WasPressed(data, c_commandLookBehind)) {
    ChangeState(data, State_Look);
  }
}
