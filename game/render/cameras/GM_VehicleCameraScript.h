// The camera of the player robot in its vehicle form: behind and above the vehicle at the character's
// "VehicleCameraOffset", following its heading on a critically damped angle spring and 80% of the ground's
// tilt; the look stick looks about, the look-behind command turns the view round, and the motion blur rises
// from 0.6 at 30 units a second to 1.0 at 60. The first player given keeps the script for good.
#pragma once
#include "foundation/maths/UT_AngleSpring.h"
#include "foundation/maths/UT_OrientationSpring.h"
#include "foundation/maths/UT_Spring.h"
#include "game/render/cameras/GM_CameraScript.h"

// The motion blur of a vehicle at speed.
inline constexpr float g_gmHighSpeedDrivingBlur = 1.0f;

class gmVehicleCameraScript : public gmCameraScript {
 public:
  static constexpr float c_springStiffness = 20.0f;
  static constexpr float c_springDamping = 9.0f;
  static constexpr float c_headingStiffness = 80.0f;
  // 55 degrees of pitch and a quarter turn of yaw at a full stick.
  static constexpr float c_lookPitch = 0.9599311f;
  static constexpr float c_lookYaw = 1.5707964f;
  static constexpr int c_commandLookBehind = 56;
  static constexpr float c_tiltShare = 0.8f;
  static constexpr float c_slowSpeed = 30.0f;
  static constexpr float c_fastSpeed = 60.0f;
  static constexpr float c_maximumDrop = 4.0f;

  gmVehicleCameraScript();
  ~gmVehicleCameraScript() override = default;

  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                float cameraFieldOfView) override;
  using gmCameraScript::DoUpdate;
  // The first player creature given becomes the target for good; the offsets and field of view come from
  // its character. Without a player nothing changes.
  void SetTarget(gmCreatureBase* creature, gxSceneNode* node) override;

  gmCreatureBase* GetTarget() const { return m_target; }
  bool IsLookingBack() const { return m_lookingBack; }
  const mlVector3D& GetCameraOffset() const { return m_cameraOffset; }
  const mlVector3D& GetFocusOffset() const { return m_focusOffset; }
  const utAngleSpring& GetHeadingSpring() const { return m_headingSpring; }

 protected:
  gmCreatureBase* m_target = nullptr;
  utSpring m_lookPitchSpring;
  utSpring m_lookYawSpring;
  utAngleSpring m_headingSpring;
  utOrientationSpring m_tiltSpring;
  mlVector3D m_cameraOffset = mlVector3DZero;
  mlVector3D m_focusOffset = mlVector3DZero;
  float m_vehicleFieldOfView = 55.0f;
  float m_transformationDrop = 0.0f;
  bool m_lookingBack = false;
};
