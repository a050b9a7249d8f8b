/*
 * Tunes the base flight for jet power, then wraps its update. Thrust is eased and published to the
 * shared data before the base flight runs, and only afterwards is the resulting position pushed
 * out to the minimum radius.
 */
#include "game/player/states/GM_MorphonStatePoweredGlide.h"

#include "game/player/GM_MorphonData.h"
#include "game/player/states/GM_MorphonStateHost.h"

gmMorphonStatePoweredGlide::gmMorphonStatePoweredGlide(gmMorphonData* data) : gmMorphonStateFlight(c_name, data) {
  m_rollFactor = 0.6f;
  m_maxRollFactor = 15.0f;
  m_pitchFactor = 0.6f;
  m_maxPitchFactor = 60.0f;
  m_gravity = -60.0f;
  m_poweredThrust = 14000.0f;
  m_speedLimit = 950.0f;
  m_subSteps = 300;
  m_velocityScale = 3.0f;
  m_pitchTrim = -0.03f;
  m_cameraFollowAim = true;
  m_thrustLevel = 1.0f;
}

void gmMorphonStatePoweredGlide::HandleObjectCollision(gmMorphonData& data, float) {
  Host(data).SetState(c_stateRagdoll);
}

void gmMorphonStatePoweredGlide::DoStart(gmMorphonData& data) {
  gmMorphonStateFlight::DoStart(data);
  Host(data).SetCameraScript(c_camera, c_cameraBlend);
}

void gmMorphonStatePoweredGlide::DoUpdate(gmMorphonData& data, float dt) {
  float target = c_idleThrust;
  // The air brake wins when both commands are held.
  if (IsHeld(data, c_commandAirBrake))
    target = 0.0f;
  else if (IsHeld(data, c_commandThrust))
    target = 1.0f;
  // Closes a tenth of the gap per call, whatever dt is: from 1.0 toward 0.25 it goes to 0.925,
  // then 0.8575.
  m_thrustLevel += c_thrustRate * (target - m_thrustLevel);
  data.jetpackThrust = m_thrustLevel;
  gmMorphonStateFlight::DoUpdate(data, dt);
  if (!IsActive()) return;
  // The flight keeps out of the sphere around the world's origin.
  const mlVector3D position = GetBody().GetPosition();
  const float distance = position.Magnitude();
  if (distance >= c_minimumRadius) return;
  // Keeps the direction and stretches the length: at 6200 from the origin the factor is 2. The
  // exact origin has no direction, so +Z stands in and avoids a division by zero.
  const mlVector3D out = distance > 0.0f ? position * (c_minimumRadius / distance)
                                         : mlVector3D(0.0f, 0.0f, c_minimumRadius);
  GetBody().SetPosition(out);
  gmMorphonStateHost& host = Host(data);
  host.SetPlacement(out, host.GetOrientation());
}
