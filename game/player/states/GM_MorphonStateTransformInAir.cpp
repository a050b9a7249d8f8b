/*
 * Plays one change of form while gravity acts on the robot, with the direction fixed at
 * construction. DoUpdate first asks whether the change is over; if so it sets the next state and
 * returns without touching the velocity. Otherwise it adds gravity and updates the movement data.
 * Both directions flatten the velocity and set the height on ground contact, the change to robot
 * during the update and the change to vehicle after the post-update.
 */
#include "game/player/states/GM_MorphonStateTransformInAir.h"

#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"
#include "game/player/states/GM_MorphonStateMoveOnGround.h"

gmMorphonStateTransformInAir::gmMorphonStateTransformInAir(bool toVehicle, gmMorphonData* data)
    : gmMorphonState(toVehicle ? "TransformVehicleInAir" : "TransformRobotInAir", data), m_toVehicle(toVehicle) {
  m_allowedGizmites = c_inAirAbilities;
  if (data != nullptr) gmMorphonStateHost::Of(*data).AddAnimation(c_animation, true, true, 1.0f, 1, 1.0f);
}

void gmMorphonStateTransformInAir::DoStart(gmMorphonData& data) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  host.HookAt(m_toVehicle ? "TransformToVehicleAt" : "TransformToRobotAt", host.GetPosition());
  host.SetAnimationPercent(c_animation, m_toVehicle ? 0.0f : 1.0f);
  host.SetAnimationPlayback(c_animation, 1.0f, !m_toVehicle);
  host.FadeInAnimation(c_animation, m_toVehicle ? 0.1f : 0.0001f);
  data.aimMode = 2;
  data.readyStance = false;
  data.aimEnabled = false;
  if (m_toVehicle) {
    host.SetCameraScript(21, 2.0f);
  } else {
    data.orientationBlend = 0.0f;
    host.SetCameraScript(5, 2.0f);
  }
}

void gmMorphonStateTransformInAir::DoUpdate(gmMorphonData& data, float dt) {
  using G = gmMorphonStateMoveOnGround;
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  const gmMetaGameHeliantStaticData& c = host.Character(data);
  if (m_toVehicle) {
    // Asks about the step ahead, so the next state is set before the animation has run out, not an
    // update later.
    if (host.AnimationFinishesWithin(c_animation, dt)) {
      host.SetState(8);
      return;
    }
  } else {
    const float p = host.GetAnimationPercent(c_animation);
    if (p > 0.3f) data.orientationBlend = 1.0f;
    if (p > 0.6f) {
      // With a walking top speed of 8, a speed of 9 runs, 5 walks and 0.5 or less idles.
      host.SetState(data.speed > c.m_maxWalkSpeed ? G::State_Run : data.speed > 0.5f ? G::State_Walk : G::State_Idle);
      return;
    }
  }
  mlVector3D v = data.localVelocity;
  v.z += c.m_gravity * dt;
  data.SetLocalVelocity(v);
  // Gravity goes in before this test, so on the ground the velocity is flattened after the fall
  // speed was added.
  if (!m_toVehicle && host.GroundUnder()) {
    data.FlattenLocalVelocity();
    host.SetPlayerHeight(false, true);
  }
  data.Update(dt, host.GetPosition(), false);
}

void gmMorphonStateTransformInAir::DoPostUpdate(gmMorphonData& data, float dt) {
  MovementPostUpdate(data, dt);
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  if (m_toVehicle && host.GroundUnder()) {
    data.FlattenLocalVelocity();
    host.SetPlayerHeight(false, true);
  }
}

void gmMorphonStateTransformInAir::DoStop(gmMorphonData& data) {
  // DoStart sets the blend to 0 and only an update past 0.3 raises it, so an earlier exit has to
  // restore it here.
  if (!m_toVehicle) data.orientationBlend = 1.0f;
  gmMorphonStateHost::Of(data).FadeOutAnimation(c_animation);
}

void gmMorphonStateTransformInAir::MovementPostUpdate(gmMorphonData& data, float dt) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  mlVector3D position = host.GetPosition();
  mlQuaternion orientation = host.GetOrientation();
  data.PostUpdate(dt, position, orientation, false);
  host.SetPlacement(position, orientation);
}
