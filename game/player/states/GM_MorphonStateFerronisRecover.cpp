/*
 * Moves the robot by writing its local velocity each update: zero while the wait runs down, then
 * straight along local Z. DoPostUpdate lets the data work on copies of the host's position and
 * orientation, writes them back and only then tests the radius.
 */
#include "game/player/states/GM_MorphonStateFerronisRecover.h"

#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"

void gmMorphonStateFerronisRecover::DoStart(gmMorphonData& data) {
  gmMorphonStateHost::Of(data).FadeInAnimation(c_animation, 0.3f);
  data.aimEnabled = false;
  data.readyStance = false;
  data.orientationBlend = 1.0f;
  data.applyVelocity = true;
  // Restarted on each entry, since the last rise left it at or below zero.
  m_wait = c_wait;
}

void gmMorphonStateFerronisRecover::DoUpdate(gmMorphonData& data, float dt) {
  if (m_wait > 0.0f) {
    m_wait -= dt;
    data.SetLocalVelocity(mlVector3DZero);
  } else {
    data.SetLocalVelocity(mlVector3D(0.0f, 0.0f, c_riseSpeed));
  }
  data.Update(dt, gmMorphonStateHost::Of(data).GetPosition(), false);
}

void gmMorphonStateFerronisRecover::DoPostUpdate(gmMorphonData& data, float dt) {
  gmMorphonStateHost& host = gmMorphonStateHost::Of(data);
  mlVector3D position = host.GetPosition();
  mlQuaternion orientation = host.GetOrientation();
  data.PostUpdate(dt, position, orientation, false);
  host.SetPlacement(position, orientation);
  // Squared lengths are compared, which spares a square root.
  if (position.MagnitudeSquared() > c_handOverRadiusSquared) host.SetState(19);
}

void gmMorphonStateFerronisRecover::DoStop(gmMorphonData& data) {
  data.SetLocalVelocity(mlVector3DZero);
  gmMorphonStateHost::Of(data).FadeOutAnimation(c_animation);
  data.orientationBlend = 1.0f;
}
