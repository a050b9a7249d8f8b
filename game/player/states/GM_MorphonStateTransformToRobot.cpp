/*
 * Turns the vehicle back into a robot on top of the shared hop, fall and animation pacing. DoStart
 * chooses which way the feet face, then tests for a hop; each update moves first and paces second.
 * The post-update waits for Landed and passes on to falling, running, walking or idling. DoStop
 * clears the progress and ground hold that Pace raised.
 */
#include "game/player/states/GM_MorphonStateTransformToRobot.h"

#include "foundation/maths/ML_Scalar.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"
#include "game/player/states/GM_MorphonStateMoveOnGround.h"

gmMorphonStateTransformToRobot::gmMorphonStateTransformToRobot(gmMorphonData* data)
    : gmMorphonStateTransformOnGround("TransformRobot", c_animation, false, data) {}

void gmMorphonStateTransformToRobot::DoStart(gmMorphonData& data) {
  gmMorphonStateHost& host = Host(data);
  host.HookAt("TransformToRobotAt", host.GetPosition());
  StartAnimation(data, 0.0001f);
  data.aimMode = 2;
  data.orientationBlend = 0.1f;
  data.applyVelocity = true;
  data.readyStance = false;
  data.aimEnabled = false;
  data.moveAngle = data.baseAngle = data.feetAngle;
  const float aimYaw = data.aimAngles.z;
  // Below walking speed the direction of travel is ignored and the robot faces the aim.
  if (data.horizontalSpeed < Character(data).m_minWalkSpeed) {
    data.feetAngle = data.moveAngle = data.baseAngle = aimYaw;
  } else {
    const float a = mlAngleNormalise(data.localVelocityHeading - aimYaw);
    // When the travel lies too far off the aim, the feet turn half round while moveAngle stays: a
    // move angle of 30° gives feet at 210°, normalised to -150°, so the robot moves backward.
    if (a < -c_turnRoundAngle || a > c_turnRoundAngle)
      data.feetAngle = data.baseAngle = mlAngleNormalise(data.moveAngle + 3.14159265f);
    else
      data.feetAngle = data.baseAngle = data.moveAngle;
  }
  host.SetCameraScript(c_robotCamera, 1.0f);
  m_timeInTransformation = 0.0f;
  m_timeInState = 0.0f;
  // Comes last because a hop changes the velocity, and the choices above go by the motion before
  // it.
  HopTest(data);
}

void gmMorphonStateTransformToRobot::DoUpdate(gmMorphonData& data, float dt) {
  AirUpdate(data, dt);
  Pace(data, dt);
}

void gmMorphonStateTransformToRobot::DoPostUpdate(gmMorphonData& data, float dt) {
  using G = gmMorphonStateMoveOnGround;
  MovementPostUpdate(data, dt);
  if (!Landed(data)) return;
  gmMorphonStateHost& host = Host(data);
  // Landed looks only at height and vertical speed, so the ground itself is checked before a
  // ground state is chosen.
  if (!host.GroundImmediatelyUnder()) {
    ChangeState(data, G::State_Fall);
    return;
  }
  host.SetPlayerHeight(false, true);
  const float walk = Character(data).m_maxWalkSpeed;
  ChangeState(data, data.speed > walk ? G::State_Run : data.speed > 0.5f ? G::State_Walk : G::State_Idle);
}

void gmMorphonStateTransformToRobot::DoStop(gmMorphonData& data) {
  gmMorphonStateHost& host = Host(data);
  data.orientationBlend = 1.0f;
  host.FadeOutAnimation(c_animation);
  host.SuspendFootSlip();
  data.transformationProgress = 0.0f;
  data.groundHold = 0.0f;
}
