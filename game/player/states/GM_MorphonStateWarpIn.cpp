/*
 * Walks the robot in a fixed direction for a warp arrival. The start captures heading and
 * direction once, each update feeds them to the movement data as a velocity, and the post-update
 * writes the resulting placement to the host. There is no exit here: the state lasts until
 * something else changes it.
 */
#include "game/player/states/GM_MorphonStateWarpIn.h"

#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"

#include <cmath>

gmMorphonStateWarpIn::gmMorphonStateWarpIn(gmMorphonData* data) : gmMorphonState(c_name, data) {
  m_allowedGizmites = 0;
  if (data != nullptr) gmMorphonStateHost::Of(*data).AddAnimation(c_animation, true, true, 1.0f, 1, 1.0f);
}

void gmMorphonStateWarpIn::DoStart(gmMorphonData& data) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  host.EnableCollision(false, false);
  host.HookAt("DashAt", host.GetPosition());
  data.aimMode = 2;
  host.FadeInAnimation(c_animation, 0.005f);
  m_heading = data.aimAngles.z;
  // A flat unit vector, so the speed is exactly c_walkSpeed: heading 0 gives (1, 0, 0). Later
  // changes of the aim do not bend the path.
  m_direction = mlVector3D(std::cos(m_heading), std::sin(m_heading), 0.0f);
  host.RefillEnergy();
  host.ResetForWarpIn();
}

void gmMorphonStateWarpIn::DoUpdate(gmMorphonData& data, float dt) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  data.SetLocalVelocity(m_direction * c_walkSpeed);
  data.TurnFeetToward(m_heading, dt, c_turnRate);
  data.TurnMoveToward(m_heading, dt, c_turnRate);
  data.Update(dt, host.GetPosition(), false);
}

void gmMorphonStateWarpIn::DoPostUpdate(gmMorphonData& data, float dt) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  mlVector3D position = host.GetPosition();
  mlQuaternion orientation = host.GetOrientation();
  data.PostUpdate(dt, position, orientation, false);
  host.SetPlacement(position, orientation);
}

void gmMorphonStateWarpIn::DoStop(gmMorphonData& data) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  // Pairs with the start, which turned collision off; without this the next state would begin with
  // it still off.
  host.EnableCollision(true, false);
  host.FadeOutAnimation(c_animation);
}
