/*
 * Steers the camera behind a robot in flight. SetTarget binds the robot and starts from the view's
 * current camera position; each DoUpdate then turns sprung look input and the robot's aim into one
 * rotation, and derives the up vector, position and focus from it. The speed factor carries over
 * between updates and drives the offset, motion blur and field of view.
 */
#include "game/render/GM_JetPackCameraScript.h"

#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/actors/GM_MorphonActor.h"
#include "game/flow/GM_MetaGameHeliantStaticData.h"
#include "game/flow/GM_MorphonCreature.h"
#include "game/render/GM_CameraScriptUtil.h"
#include "game/render/GM_ThirdPersonCameraScriptThree.h"

#include <algorithm>

// The 70-degree view holds until SetTarget finds a robot or DoUpdate replaces it.
gmJetPackCameraScript::gmJetPackCameraScript()
    : m_pitchSpring(0.0f, c_springStiffness, c_springDamping), m_yawSpring(0.0f, c_springStiffness, c_springDamping) {
  m_fieldOfView = 70.0f;
}

// A creature that yields no robot leaves the field of view as it was, and DoUpdate then returns at
// once.
void gmJetPackCameraScript::SetTarget(gmCreatureBase* creature, gxSceneNode*) {
  m_targetCreature = creature;
  m_targetRobot = gmCameraScriptUtil::AsRobot(creature);
  m_speedFactor = 0.0f;
  m_position = gmCameraScriptUtil::View0CameraPosition();
  m_clipOrigin = m_position;
  if (m_targetRobot != nullptr) m_fieldOfView = gmCameraScriptUtil::CharacterOf(*m_targetRobot).m_cameraFieldOfView;
}

void gmJetPackCameraScript::DoUpdate(float dt, const mlVector3D&, const mlQuaternion&, float) {
  gmMorphonCreature* robot = m_targetRobot;
  if (robot == nullptr) return;
  const gmMetaGameHeliantStaticData& character = gmCameraScriptUtil::CharacterOf(*robot);
  const gmMorphonData& data = robot->GetMorphonData();
  // Recentres the look, so values left from an earlier activation do not swing the camera.
  if (m_justActivated) {
    m_pitchSpring.m_value = 0.0f;
    m_yawSpring.m_value = 0.0f;
  }
  // The jet pack's look does not follow the invert-look option.
  m_pitchSpring.m_target = data.lookVertical;
  m_yawSpring.m_target = data.lookHorizontal;
  m_pitchSpring.Update(dt);
  m_yawSpring.Update(dt);
  // A spring value of 1 pitches by 1.22173 radians, about 70 degrees.
  const float pitch = m_pitchSpring.m_value * c_lookPitch;
  float yaw = m_yawSpring.m_value * c_lookYaw;
  // Looking behind adds half a turn after the spring, so the view flips at once instead of
  // swinging round.
  if (robot->IsCommandDown(c_commandLookBehind)) yaw = mlAngleNormalise(yaw + mlPi);
  m_anchor = robot->GetPosition();
  // Uses the factor left by the previous update; the new one is worked out at the end.
  const float s = gmCameraScriptUtil::SmoothStep(m_speedFactor);
  // While fading out the last aim is kept, so later aiming no longer turns this camera.
  if (!IsFadingOut()) {
    const mlVector3D aim = robot->Aim();
    m_aimRotation = mlQuaternionFromEulerAngles(mlEulerAngles(aim.x, aim.y, aim.z));
  }
  const mlQuaternion q =
      data.upOrientation * m_aimRotation * mlQuaternionFromEulerAngles(mlEulerAngles(0.0f, pitch, yaw));
  m_upVector = q.TransformVector(mlVectorZ);
  const mlVector3D forward = q.TransformVector(mlVectorX);
  const mlVector3D desiredPosition = m_anchor +
                                     q.TransformVector(character.m_jetpackCameraOffset * (1.0f - c_speedPullIn * s)) +
                                     robot->GetOrientation().TransformVector(mlVector3D(0.0f, 0.0f, 2.5f));
  const mlVector3D desiredFocus = desiredPosition + forward * c_focusDistance;
  // Needs the focus point of the previous update, so it must run before m_focusPoint is
  // overwritten.
  m_position = gmLargeDeltaRadialInterpolate(1.0f, m_focusPoint, m_position, desiredPosition);
  m_clipOrigin = m_position;
  m_focusPoint = mlInterpolate(1.0f, m_focusPoint, desiredFocus);
  const bool powered = robot->GetCurrentStateIndex() == gmMorphonActor::State_PoweredGlide;
  // A speed of 1900 gives (1900 - 1300) / 1200 = 0.5; from a factor of 0 the next line then moves
  // to 0.025.
  const float goal = powered ? std::clamp((data.speed - c_slowSpeed) / (c_fastSpeed - c_slowSpeed), 0.0f, 1.0f) : 0.0f;
  m_speedFactor += c_speedFollow * (goal - m_speedFactor);
  m_motionBlurWeight = g_defaultMotionBlur + s * (g_gmBulletTimeBlur - g_defaultMotionBlur);
  m_fieldOfView = c_baseFieldOfView + c_speedFieldOfView * s;
}
