/*
 * Walks the robot out through a warp gate on a timer. The start fixes the direction from the gate
 * and the side the robot is on, and each update shifts the placement along it until the time is
 * up, then goes to state 0 and reports the mission status. The local velocity is held at zero so
 * that the movement data adds no walk of its own.
 */
#include "game/player/states/GM_MorphonStateWarpOut.h"

#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"

#include <cmath>

gmMorphonStateWarpOut::gmMorphonStateWarpOut(gmMorphonData* data) : gmMorphonState(c_name, data) {
  m_allowedGizmites = 0;
  if (data != nullptr) gmMorphonStateHost::Of(*data).AddAnimation(c_animation, true, true, 1.0f, 1, 1.0f);
}

void gmMorphonStateWarpOut::DoStart(gmMorphonData& data) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  data.readyStance = false;
  data.aimEnabled = false;
  host.EnableCollision(false, false);
  host.HookAt("DashAt", host.GetPosition());
  data.aimMode = 2;
  host.SetCameraScript(c_camera, c_cameraBlend);
  m_timer = 0.0f;
  host.FadeInAnimation(c_animation, 0.5f);
  mlVector3D gate;
  mlVector3D axis;
  // Collision is already off and the animation fading in at this point, so leaving relies on the
  // stop to undo both.
  if (!host.ActiveWarpGate(gate, axis)) {
    host.SetState(0);
    return;
  }
  // Away from the side of the gate the robot stands on, through it.
  m_direction = (gate - host.GetPosition()) * axis > 0.0f ? axis : axis * -1.0f;
  // With the robot at the origin, the gate at (10, 0, 0) and an axis of (-1, 0, 0), the product is
  // -10; the axis is flipped to (1, 0, 0) and the heading is 0.
  m_heading = std::atan2(m_direction.y, m_direction.x);
  data.baseAngle = data.feetAngle = m_heading;
  host.FrameWarpOut();
}

void gmMorphonStateWarpOut::DoUpdate(gmMorphonData& data, float dt) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  data.SetLocalVelocity(mlVector3DZero);
  m_timer += dt;
  // The frame that reaches 1.2 s ends the walk without a step, so the distance comes to just under
  // 120 units.
  if (m_timer < c_walkTime) {
    if (!host.AnimationInControl(c_animation)) host.FadeInAnimation(c_animation, 0.1f);
    host.SetPlacement(host.GetPosition() + m_direction * (c_walkSpeed * dt), host.GetOrientation());
    return;
  }
  host.SetState(0);
  host.SetMissionStatus(c_missionStatusWarpedOut);
}

void gmMorphonStateWarpOut::DoPostUpdate(gmMorphonData& data, float dt) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  mlVector3D position = host.GetPosition();
  mlQuaternion orientation = host.GetOrientation();
  data.PostUpdate(dt, position, orientation, false);
  host.SetPlacement(position, orientation);
}

void gmMorphonStateWarpOut::DoStop(gmMorphonData& data) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  host.EnableCollision(true, false);
  host.FadeOutAnimation(c_animation);
}
