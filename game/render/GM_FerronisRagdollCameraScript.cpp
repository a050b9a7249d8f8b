/*
 * Places a camera around a tumbling robot from its ragdoll centre and velocity. SetTarget seeds
 * the position, focus and field of view, and DoUpdate then rebuilds position and up vector on each
 * call, doing nothing without a robot target.
 */
#include "game/render/GM_FerronisRagdollCameraScript.h"

#include "game/flow/GM_MetaGameHeliantStaticData.h"
#include "game/flow/GM_MorphonCreature.h"
#include "game/render/GM_CameraScriptUtil.h"

#include <algorithm>

gmFerronisRagdollCameraScript::gmFerronisRagdollCameraScript() {
  m_fieldOfView = 70.0f;
}

void gmFerronisRagdollCameraScript::SetTarget(gmCreatureBase* creature, gxSceneNode*) {
  m_targetCreature = creature;
  m_targetRobot = gmCameraScriptUtil::AsRobot(creature);
  m_position = gmCameraScriptUtil::View0CameraPosition();
  if (creature != nullptr) {
    m_focusPoint = creature->GetPosition();
    m_clipOrigin = m_focusPoint;
  }
  if (m_targetRobot != nullptr) m_fieldOfView = gmCameraScriptUtil::CharacterOf(*m_targetRobot).m_cameraFieldOfView;
}

void gmFerronisRagdollCameraScript::DoUpdate(float, const mlVector3D& cameraPosition, const mlQuaternion&, float) {
  if (m_targetRobot == nullptr) return;
  const gmMorphonCreature& robot = *m_targetRobot;
  const gmMorphonData& data = robot.GetMorphonData();
  m_focusPoint = gmCameraScriptUtil::RagdollCentre(robot);
  // Keeps the camera's present distance within 4 to 15: at 30 units it becomes 15, at 2 it becomes
  // 4.
  const float distance = std::clamp((cameraPosition - m_focusPoint).Magnitude(), c_nearest, c_farthest);
  mlVector3D along = data.worldVelocity;
  along.NormaliseSafe();
  m_position = m_focusPoint + along * distance;
  // Height of the camera over the robot along the robot's up vector. At 5 the next line adds 20 to
  // reach 25.
  const float h = (m_position - m_focusPoint) * data.upVector;
  if (h < c_leastHeight) m_position += data.upVector * (c_leastHeight - h);
  // The position itself serves as the up direction because the planet's centre is the origin. If
  // it cannot be normalised the previous up vector stays.
  mlVector3D up = m_position;
  if (up.NormaliseSafe()) m_upVector = up;
  gmCameraScriptUtil::PlanetClamp(m_position);
}
