/*
 * Turns a robot's aim and the look stick into a camera position, focus and up vector. SetTarget
 * has to supply the robot first; a concrete camera then sets m_anchor and calls FollowLook, which
 * reads it.
 */
#include "game/render/cameras/GM_FlightCameraScript.h"

#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/render/cameras/GM_CameraScriptUtil.h"
#include "game/render/cameras/GM_ThirdPersonCameraScriptThree.h"

gmFlightCameraScript::gmFlightCameraScript()
    : m_pitchSpring(0.0f, c_springStiffness, c_springDamping), m_yawSpring(0.0f, c_springStiffness, c_springDamping) {
  m_fieldOfView = 70.0f;
}

void gmFlightCameraScript::SetTarget(gmCreatureBase* creature, gxSceneNode*) {
  m_targetCreature = creature;
  m_targetRobot = gmCameraScriptUtil::AsRobot(creature);
  m_position = gmCameraScriptUtil::View0CameraPosition();
  m_clipOrigin = m_position;
  // Without a player robot the field of view keeps its earlier value, 70 after construction.
  if (m_targetRobot != nullptr) m_fieldOfView = gmCameraScriptUtil::CharacterOf(*m_targetRobot).m_cameraFieldOfView;
}

void gmFlightCameraScript::FollowLook(float dt, const gmMorphonCreature& robot, bool invertLook,
                                      const mlVector3D& offset, float focusDistance) {
  const gmMorphonData& data = robot.GetMorphonData();
  // A new activation starts with a centred look, not with the angles left from the last use.
  if (m_justActivated) {
    m_pitchSpring.m_value = 0.0f;
    m_yawSpring.m_value = 0.0f;
  }
  m_pitchSpring.m_target = invertLook ? -data.lookVertical : data.lookVertical;
  m_yawSpring.m_target = data.lookHorizontal;
  m_pitchSpring.Update(dt);
  m_yawSpring.Update(dt);
  // A spring value of 0.5 gives 0.61 radians of pitch (35 degrees) and 0.79 of yaw (45 degrees).
  const float pitch = m_pitchSpring.m_value * c_lookPitch;
  float yaw = m_yawSpring.m_value * c_lookYaw;
  // Added after the spring, so the half turn is immediate and the spring's own state is not
  // disturbed.
  if (robot.IsCommandDown(c_commandLookBehind)) yaw = mlAngleNormalise(yaw + mlPi);
  if (!IsFadingOut()) {
    const mlVector3D aim = robot.Aim();
    m_aimRotation = mlQuaternionFromEulerAngles(mlEulerAngles(aim.x, aim.y, aim.z));
  }
  const mlQuaternion q =
      data.upOrientation * m_aimRotation * mlQuaternionFromEulerAngles(mlEulerAngles(0.0f, pitch, yaw));
  m_upVector = q.TransformVector(mlVectorZ);
  const mlVector3D forward = q.TransformVector(mlVectorX);
  // The 2.5 lift follows the robot's own orientation, so looking about swings the offset but not
  // the lift.
  const mlVector3D desiredPosition =
      m_anchor + q.TransformVector(offset) + robot.GetOrientation().TransformVector(mlVector3D(0.0f, 0.0f, 2.5f));
  const mlVector3D desiredFocus = desiredPosition + forward * focusDistance;
  // m_focusPoint still holds the previous focus here and serves as the pivot, so the new focus is
  // written only afterwards.
  m_position = gmLargeDeltaRadialInterpolate(1.0f, m_focusPoint, m_position, desiredPosition);
  m_clipOrigin = m_position;
  m_focusPoint = mlInterpolate(1.0f, m_focusPoint, desiredFocus);
}
