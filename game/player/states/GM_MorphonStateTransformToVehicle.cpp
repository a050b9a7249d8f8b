/*
 * Drives the fold from robot to car. The start plays the animation, resets the timers and tests
 * for a hop; each update steers the move and feet angles toward the aim while a countdown hands
 * over the camera; the post-update moves the player first and then asks whether it has landed. The
 * air movement, the pacing and the landing test come from the base class.
 */
#include "game/player/states/GM_MorphonStateTransformToVehicle.h"

#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"

gmMorphonStateTransformToVehicle::gmMorphonStateTransformToVehicle(gmMorphonData* data)
    : gmMorphonStateTransformOnGround("TransformVehicle", c_animation, true, data) {}

void gmMorphonStateTransformToVehicle::DoStart(gmMorphonData& data) {
  gmMorphonStateHost& host = Host(data);
  host.HookAt("TransformToVehicleAt", host.GetPosition());
  StartAnimation(data, 0.1f);
  data.aimMode = 2;
  data.readyStance = false;
  data.aimEnabled = false;
  data.applyVelocity = true;
  host.SetCameraScript(c_robotCamera, -1.0f);
  m_cameraSwitched = false;
  m_cameraDelay = c_cameraDelay;
  m_timeInTransformation = 0.0f;
  m_timeInState = 0.0f;
  HopTest(data);
}

void gmMorphonStateTransformToVehicle::DoUpdate(gmMorphonData& data, float dt) {
  AirUpdate(data, dt);
  // The flag makes the switch happen once; without it the countdown would stay below zero and
  // restart the camera blend on each later frame.
  if (!m_cameraSwitched) {
    m_cameraDelay -= dt;
    if (m_cameraDelay <= 0.0f) {
      Host(data).SetCameraScript(c_vehicleCamera, c_cameraBlend);
      m_cameraSwitched = true;
    }
  }
  constexpr float kTwoPi = 6.2831853f;
  data.TurnMoveToward(data.aimAngles.z, dt, kTwoPi);
  data.TurnFeetToward(data.aimAngles.z, dt, kTwoPi);
  Pace(data, dt);
}

void gmMorphonStateTransformToVehicle::DoPostUpdate(gmMorphonData& data, float dt) {
  MovementPostUpdate(data, dt);
  if (!Landed(data)) return;
  gmMorphonStateHost& host = Host(data);
  // With no ground right under the player the height is left alone, but the vehicle state still
  // takes over.
  if (host.GroundImmediatelyUnder()) host.SetPlayerHeight(false, true);
  ChangeState(data, c_stateVehicle);
}

void gmMorphonStateTransformToVehicle::DoStop(gmMorphonData& data) {
  Host(data).FadeOutAnimation(c_animation);
  data.transformationProgress = 0.0f;
  data.groundHold = 0.0f;
}
