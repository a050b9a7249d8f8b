/*
 * Places the camera from the ragdoll's centre, its velocity and the planet's origin. Each update
 * recomputes focus, position and up vector in that order, because each builds on the one before.
 */
#include "game/render/cameras/GM_FerronisRagdollCameraScript.h"

#include "game/player/GM_MorphonCreature.h"
#include "game/render/cameras/GM_CameraScriptUtil.h"

#include <algorithm>

void gmFerronisRagdollCameraScript::DoUpdate(float, const mlVector3D& cameraPosition, const mlQuaternion&, float) {
  if (m_targetRobot == nullptr) return;
  const gmMorphonCreature& robot = *m_targetRobot;
  const gmMorphonData& data = robot.GetMorphonData();
  m_focusPoint = gmCameraScriptUtil::RagdollCentre(robot);
  const float distance = std::clamp((cameraPosition - m_focusPoint).Magnitude(), c_nearest, c_farthest);
  mlVector3D along = data.worldVelocity;
  along.NormaliseSafe();
  m_position = m_focusPoint + along * distance;
  const float h = (m_position - m_focusPoint) * data.upVector;
  // The product above is the height along the up vector; at -10 the camera rises 25 + 10 = 35.
  if (h < c_leastHeight) m_position += data.upVector * (c_leastHeight - h);
  mlVector3D up = m_position;
  if (up.NormaliseSafe()) m_upVector = up;
  // The clamp moves the point along its own direction from the origin, so the up vector taken
  // above still fits.
  gmCameraScriptUtil::PlanetClamp(m_position);
}
