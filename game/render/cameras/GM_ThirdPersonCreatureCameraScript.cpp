/*
 * Turns a stored offset by the creature's heading and adds it to the creature's position, without
 * smoothing, so each turn shows at once. Until an offset is set, the camera and its focus
 * coincide.
 */
#include "game/render/cameras/GM_ThirdPersonCreatureCameraScript.h"

#include "game/actors/GM_CreatureBase.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/render/cameras/GM_CameraScriptUtil.h"

gmThirdPersonCreatureCameraScript::gmThirdPersonCreatureCameraScript() {
  m_fieldOfView = 70.0f;
}

void gmThirdPersonCreatureCameraScript::SetTarget(gmCreatureBase* creature, gxSceneNode*) {
  m_target = creature;
}

void gmThirdPersonCreatureCameraScript::DoUpdate(float, const mlVector3D&, const mlQuaternion&, float) {
  if (m_target == nullptr) return;
  const float yaw = gmScriptRoutines::ExtractSafeAxisZ(m_target->GetOrientation());
  // The tilt is applied before the heading, so its axis turns with the creature.
  const mlQuaternion q = gmCameraScriptUtil::RotationZ(yaw) * gmCameraScriptUtil::RotationY(c_tilt);
  const mlVector3D at = m_target->GetPosition();
  m_focusPoint = at;
  m_position = at + q.TransformVector(m_offset);
}
