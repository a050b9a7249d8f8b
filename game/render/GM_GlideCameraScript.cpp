/*
 * Steers the gliding camera from the robot's aim, the camera stick and a boost value. SetTarget
 * resets the boost and the follow factor; DoUpdate then smooths the stick, moves the anchor,
 * builds one rotation and derives position, focus and up vector from it. The boost is updated near
 * the end, so a change in it shows from the next call on.
 */
#include "game/render/GM_GlideCameraScript.h"

#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/flow/GM_MetaGameHeliantStaticData.h"
#include "game/flow/GM_MorphonCreature.h"
#include "game/flow/GM_Options.h"
#include "game/render/GM_CameraScriptUtil.h"
#include "game/render/GM_ThirdPersonCameraScriptThree.h"

#include <algorithm>

gmGlideCameraScript::gmGlideCameraScript()
    : m_pitchSpring(0.0f, c_springStiffness, c_springDamping), m_yawSpring(0.0f, c_springStiffness, c_springDamping) {
  m_fieldOfView = 70.0f;
}

void gmGlideCameraScript::SetTarget(gmCreatureBase* creature, gxSceneNode*) {
  m_targetCreature = creature;
  m_targetRobot = gmCameraScriptUtil::AsRobot(creature);
  m_boost = 0.0f;
  m_follow = 0.0f;
  m_position = gmCameraScriptUtil::View0CameraPosition();
  m_clipOrigin = m_position;
  if (creature != nullptr) m_focusPoint = creature->GetPosition() + mlVector3D(0.0f, 0.0f, 2.0f);
  if (m_targetRobot != nullptr) m_fieldOfView = gmCameraScriptUtil::CharacterOf(*m_targetRobot).m_cameraFieldOfView;
}

void gmGlideCameraScript::DoUpdate(float dt, const mlVector3D&, const mlQuaternion&, float) {
  gmMorphonCreature* robot = m_targetRobot;
  if (robot == nullptr) return;
  const gmMetaGameHeliantStaticData& character = gmCameraScriptUtil::CharacterOf(*robot);
  const gmMorphonData& data = robot->GetMorphonData();
  // Starts the look from centre, so stick input left from an earlier use does not swing the view.
  if (m_justActivated) {
    m_pitchSpring.m_value = 0.0f;
    m_yawSpring.m_value = 0.0f;
  }
  const bool invert = gmOptions::IsStarted() && gmOptions::GetOptionBool(gmOptions::NameBool_InvertYAxis);
  m_pitchSpring.m_target = invert ? -data.lookVertical : data.lookVertical;
  m_yawSpring.m_target = data.lookHorizontal;
  m_pitchSpring.Update(dt);
  m_yawSpring.Update(dt);
  // A settled half stick gives 0.5 * 1.22173, about 35 degrees of pitch, and 45 degrees of yaw.
  const float pitch = m_pitchSpring.m_value * c_lookPitch;
  float yaw = m_yawSpring.m_value * c_lookYaw;
  if (robot->IsCommandDown(c_commandLookBehind)) yaw = mlAngleNormalise(yaw + mlPi);
  m_follow = std::min(1.0f, m_follow + c_followPerSecond * dt);
  // On activation the factor is 1, which puts the anchor on the robot at once; afterwards the
  // growing follow factor closes the gap.
  m_anchor = mlInterpolate(m_justActivated ? 1.0f : m_follow, m_anchor, robot->GetPosition());
  const float s = gmCameraScriptUtil::SmoothStep(m_boost);
  // While fading out the last aim is kept, so the robot's further turning does not swing the
  // outgoing view.
  if (!IsFadingOut()) {
    const mlVector3D aim = robot->Aim();
    m_aimRotation = mlQuaternionFromEulerAngles(mlEulerAngles(aim.x, aim.y, aim.z));
  }
  // The stick's turn is applied within the aim, and the aim within the robot's up orientation, so
  // looking about stays relative to where the robot points.
  const mlQuaternion q =
      data.upOrientation * m_aimRotation * mlQuaternionFromEulerAngles(mlEulerAngles(0.0f, pitch, yaw));
  m_upVector = q.TransformVector(mlVectorZ);
  const mlVector3D forward = q.TransformVector(mlVectorX);
  // At full boost the offset shrinks to 0.55 of its length. The 2.5 lift follows the robot's own
  // orientation, not the camera's.
  const mlVector3D desiredPosition = m_anchor +
                                     q.TransformVector(character.m_glideCameraOffset * (1.0f - c_boostPullIn * s)) +
                                     robot->GetOrientation().TransformVector(mlVector3D(0.0f, 0.0f, 2.5f));
  const mlVector3D desiredFocus = desiredPosition + forward * c_focusDistance;
  m_position = gmLargeDeltaRadialInterpolate(1.0f, m_focusPoint, m_position, desiredPosition);
  m_clipOrigin = m_position;
  m_focusPoint = mlInterpolate(1.0f, m_focusPoint, desiredFocus);
  // Each update closes a fifth of the gap to 1, giving 0.2, 0.36, 0.488; afterwards the boost
  // falls by one per second, stopping at 0.
  if (gmCameraScriptUtil::WorldTimeScale() <= 0.5f || data.dashTimer > 0.0f) {
    m_boost += 0.2f * (1.0f - m_boost);
  } else {
    m_boost = std::max(0.0f, m_boost - dt);
  }
  m_motionBlurWeight = g_defaultMotionBlur + s * (g_gmBulletTimeBlur - g_defaultMotionBlur);
  const float f = character.m_cameraFieldOfView;
  m_fieldOfView = f + s * (g_gmBulletTimeFOV - f);
}
