/*
 * Keeps an offset and a spin between updates; the stick changes them, and DoUpdate places the
 * camera by turning the offset through the spin and the robot's yaw. SetTarget gives a starting
 * view from the robot's full orientation, without the spin, which the next update replaces.
 */
#include "game/render/cameras/GM_ThirdPersonFixedOrbitCameraScript.h"

#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/render/cameras/GM_CameraScriptUtil.h"

namespace gmThirdPersonFixedOrbitCameraScriptImpl {
const mlVector3D kFocusLift(0.0f, 0.0f, 4.5f);
}

gmThirdPersonFixedOrbitCameraScript::gmThirdPersonFixedOrbitCameraScript(const gxSceneNode*, mlAxis, float) {
  m_fieldOfView = 70.0f;
}

void gmThirdPersonFixedOrbitCameraScript::SetTarget(gmCreatureBase* creature, gxSceneNode*) {
  m_target = gmCameraScriptUtil::AsRobot(creature);
  if (m_target == nullptr) return;
  const mlVector3D at = m_target->GetPosition();
  m_anchor = at + m_target->GetOrientation().TransformVector(m_offset);
  m_position = m_anchor;
  m_focusPoint = at + gmThirdPersonFixedOrbitCameraScriptImpl::kFocusLift;
}

void gmThirdPersonFixedOrbitCameraScript::DoUpdate(float, const mlVector3D&, const mlQuaternion&, float) {
  if (m_target == nullptr) return;
  // Yaw alone is used, so a robot that pitches or rolls does not tip the orbit.
  const float yaw = mlEulerAnglesFromQuaternion(m_target->GetOrientation()).z;
  const mlQuaternion qYaw = gmCameraScriptUtil::RotationZ(yaw);
  const float a = m_target->GetCommandAxis(c_commandZoom);
  const float b = m_target->GetCommandAxis(c_commandSpin);
  const mlVector3D candidate = m_offset * (1.0f + 0.04f * a);
  const float length = candidate.Magnitude();
  // A step past a limit is dropped whole, not clamped. The initial length is about 10.3, and an
  // axis of 1 makes it about 10.7.
  if (length > c_minimumLength && length < c_maximumLength) m_offset = candidate;
  m_spin = m_spin * gmCameraScriptUtil::RotationZ(-b * 0.05f * mlHalfPi);
  const mlVector3D at = m_target->GetPosition();
  m_anchor = at + (qYaw * m_spin).TransformVector(m_offset);
  m_position = m_anchor;
  m_focusPoint = at + gmThirdPersonFixedOrbitCameraScriptImpl::kFocusLift;
}
