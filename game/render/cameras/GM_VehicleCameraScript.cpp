/*
 * Drives the view through springs that persist between updates: two for the look stick, one for
 * the heading and one for the ground's tilt. SetTarget loads the character's offsets and field of
 * view; DoUpdate then advances the springs, turns the camera offset by their results and derives
 * the blur from the distance moved. On activation the springs are reset first, so old motion does
 * not carry into the new view.
 */
#include "game/render/cameras/GM_VehicleCameraScript.h"

#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/flow/metagame/GM_MetaGameHeliantStaticData.h"
#include "game/flow/metagame/GM_Options.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/render/cameras/GM_CameraScriptUtil.h"
#include "game/render/cameras/GM_FirstPersonCameraScript.h"

#include <algorithm>
#include <cmath>

gmVehicleCameraScript::gmVehicleCameraScript()
    : m_lookPitchSpring(0.0f, c_springStiffness, c_springDamping),
      m_lookYawSpring(0.0f, c_springStiffness, c_springDamping),
      m_headingSpring(0.0f, c_springStiffness, c_springDamping),
      m_tiltSpring(mlQuaternionIdentity, c_springStiffness, c_springDamping) {}

void gmVehicleCameraScript::SetTarget(gmCreatureBase* creature, gxSceneNode*) {
  // A creature that goes passes null: the script lets it go. Another player never takes its place.
  if (creature == nullptr) m_target = nullptr;
  if (m_target == nullptr) m_target = gmCameraScriptUtil::AsRobot(creature);
  // Without a player there is no character to read: the script keeps what it has.
  gmMorphonCreature* robot = gmCameraScriptUtil::AsRobot(m_target);
  // With a target already held, the set-up below runs again for that target, even when another
  // creature was passed.
  if (robot == nullptr) return;
  const gmMetaGameHeliantStaticData& character = gmCameraScriptUtil::CharacterOf(*robot);
  m_position = gmCameraScriptUtil::View0CameraPosition();
  m_clipOrigin = m_position;
  m_focusPoint = m_target->GetPosition() + character.m_vehicleCameraFocusOffset;
  m_cameraOffset = character.m_vehicleCameraOffset;
  m_focusOffset = character.m_vehicleCameraFocusOffset;
  m_vehicleFieldOfView = character.m_vehicleCameraFieldOfView;
  m_fieldOfView = m_vehicleFieldOfView;
}

void gmVehicleCameraScript::DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion&, float) {
  gmMorphonCreature* robot = gmCameraScriptUtil::AsRobot(m_target);
  if (robot == nullptr) return;
  const gmMorphonData& data = robot->GetMorphonData();
  const mlVector3D at = m_target->GetPosition();
  if (m_justActivated) {
    // Starting the heading at the bearing from the current camera to the vehicle lets the view
    // swing round from where it was. A camera at (0, 0) and a vehicle at (0, 10) give pi/2.
    const float bearing = std::atan2(at.y - cameraPosition.y, at.x - cameraPosition.x);
    m_headingSpring.m_angle = bearing;
    m_headingSpring.m_target = bearing;
    m_headingSpring.m_velocity = 0.0f;
    m_lookingBack = false;
    m_tiltSpring.Initialise(mlQuaternionIdentity, 1.0f, 0.0f);
    // Must follow Initialise, which has just set the damping to 0.
    m_tiltSpring.SetCriticalDamping();
    m_lookPitchSpring.m_value = 0.0f;
    m_lookYawSpring.m_value = 0.0f;
    m_transformationDrop = 0.0f;
  }
  const bool invert = gmOptions::IsStarted() && gmOptions::GetOptionBool(gmOptions::NameBool_InvertYAxis);
  m_lookPitchSpring.m_target = invert ? -data.lookVertical : data.lookVertical;
  m_lookYawSpring.m_target = data.lookHorizontal;
  m_lookPitchSpring.Update(dt);
  m_lookYawSpring.Update(dt);
  // The camera's own pitch stops at 0, while the look direction further down uses the unclamped
  // value. A spring value of -0.5 leaves the camera's height alone and turns the gaze by -27.5
  // degrees.
  const float pitch = std::max(0.0f, m_lookPitchSpring.m_value * c_lookPitch);
  float yawOffset = m_lookYawSpring.m_value * c_lookYaw;
  m_lookingBack = robot->IsCommandDown(c_commandLookBehind);
  // Added after the spring, so the view flips at once instead of swinging round.
  if (m_lookingBack) yawOffset = mlAngleNormalise(yawOffset + mlPi);
  const mlVector3D facing = m_target->GetOrientation().TransformVector(mlVectorX);
  m_headingSpring.SetMass(1.0f);
  m_headingSpring.m_stiffness = c_headingStiffness;
  // Critical damping depends on mass and stiffness, so both are set before it.
  m_headingSpring.SetCriticalDamping();
  m_headingSpring.m_target = std::atan2(facing.y, facing.x);
  m_headingSpring.Update(dt);
  const float yaw = yawOffset + m_headingSpring.m_angle;
  const mlQuaternion view = mlQuaternionFromEulerAngles(mlEulerAngles(0.0f, pitch, yaw));
  m_tiltSpring.m_target = mlQuaternionFromVectorRotation(mlVectorZ, data.groundUpVector);
  m_tiltSpring.Update(dt);
  // On a 10 degree slope the view tilts by 8.
  const mlQuaternion tilt = mlQuaternionInterpolateFromIdentity(c_tiltShare, m_tiltSpring.m_orientation);
  const mlVector3D newPosition = at + (tilt * view).TransformVector(m_cameraOffset);
  // A step of no time has no speed.
  const float speed = dt > 0.0f ? (newPosition - m_position).Magnitude() / dt : 0.0f;
  // m_position still holds the last update's result when the speed is measured, so it is
  // overwritten only afterwards. A speed of 45 gives 0.5 and a blur of 0.8.
  const float s = std::clamp((speed - c_slowSpeed) / (c_fastSpeed - c_slowSpeed), 0.0f, 1.0f);
  m_motionBlurWeight = g_gmStationaryBlur + s * (g_gmHighSpeedDrivingBlur - g_gmStationaryBlur);
  m_position = newPosition;
  m_transformationDrop = data.transformationProgress;
  // Halfway through the transformation, at 10 above the ground, the drop is 4 * 0.5 = 2.
  m_position -= data.upVector * (std::min(c_maximumDrop, robot->HeightAboveGround()) * m_transformationDrop);
  const mlQuaternion look =
      mlQuaternionFromEulerAngles(mlEulerAngles(0.0f, m_lookPitchSpring.m_value * c_lookPitch, yaw));
  // Measured from the lowered camera, so the focus drops with it.
  m_focusPoint = m_position + tilt.TransformVector(look.TransformVector(m_focusOffset - m_cameraOffset));
  m_clipOrigin = at + m_focusOffset;
  m_fieldOfView = m_vehicleFieldOfView;
}
