/*
 * Keeps a smoothed heading and smoothed offsets between updates, and rebuilds the camera position
 * and focus from them around the robot's current position. SetTarget must supply a player robot
 * first; until then DoUpdate leaves the outputs as they stand.
 */
#include "game/render/cameras/GM_ThirdPersonBehindCameraScript.h"

#include "foundation/maths/ML_Scalar.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/render/cameras/GM_CameraScriptUtil.h"

gmThirdPersonBehindCameraScript::gmThirdPersonBehindCameraScript() {
  m_fieldOfView = 70.0f;
}

gmThirdPersonBehindCameraScript::~gmThirdPersonBehindCameraScript() {
  for (auto& callback : m_callbacks) callback.UnInitialise();
}

void gmThirdPersonBehindCameraScript::SetTarget(gmCreatureBase* creature, gxSceneNode*) {
  m_target = gmCameraScriptUtil::AsRobot(creature);
}

void gmThirdPersonBehindCameraScript::DoUpdate(float, const mlVector3D&, const mlQuaternion&, float) {
  if (m_target == nullptr) return;
  // The share is taken per update, whatever the time step: a gap of 1 radian shrinks to 0.85, then
  // to 0.7225.
  m_heading = mlAngleNormalise(mlAngleInterpolate(c_headingFollow, m_heading, m_target->GetFacingAngle()));
  const mlQuaternion q = gmCameraScriptUtil::RotationZ(m_heading);
  m_currentOffset = mlInterpolate(c_offsetFollow, m_currentOffset, m_desiredOffset);
  m_currentFocusOffset = mlInterpolate(c_focusFollow, m_currentFocusOffset, m_desiredFocusOffset);
  const mlVector3D at = m_target->GetPosition();
  m_position = at + q.TransformVector(m_currentOffset) + q.TransformVector(m_lift);
  m_focusPoint = at + q.TransformVector(m_currentFocusOffset);
}
