// The camera of a robot flying with its jet pack (and of its tractor beam): the glide camera's twin, hung at
// the character's "JetpackCameraOffset" from the robot itself, with a speed factor in place of the boost:
// in powered glide it grows with the robot's speed between 1300 and 2500, pulling the camera in to 0.7 of
// the offset and widening the view from 75 to 92 degrees; outside it the factor decays 5% an update.
#pragma once
#include "foundation/maths/UT_Spring.h"
#include "game/render/GM_CameraScript.h"

class gmMorphonCreature;

class gmJetPackCameraScript : public gmCameraScript {
 public:
  static constexpr float c_springStiffness = 20.0f;
  static constexpr float c_springDamping = 9.0f;
  static constexpr float c_lookPitch = 1.22173f;
  static constexpr float c_lookYaw = 1.5707964f;
  static constexpr int c_commandLookBehind = 56;
  static constexpr float c_speedPullIn = 0.3f;
  static constexpr float c_focusDistance = 40.0f;
  static constexpr float c_slowSpeed = 1300.0f;
  static constexpr float c_fastSpeed = 2500.0f;
  static constexpr float c_speedFollow = 0.05f;
  static constexpr float c_baseFieldOfView = 75.0f;
  static constexpr float c_speedFieldOfView = 17.0f;

  gmJetPackCameraScript();
  ~gmJetPackCameraScript() override = default;

  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                float cameraFieldOfView) override;
  using gmCameraScript::DoUpdate;
  void SetTarget(gmCreatureBase* creature, gxSceneNode* node) override;

  float GetSpeedFactor() const { return m_speedFactor; }
  void SetSpeedFactor(float factor) { m_speedFactor = factor; }
  const utSpring& GetPitchSpring() const { return m_pitchSpring; }
  const utSpring& GetYawSpring() const { return m_yawSpring; }

 private:
  gmCreatureBase* m_targetCreature = nullptr;
  gmMorphonCreature* m_targetRobot = nullptr;
  mlQuaternion m_aimRotation = mlQuaternionIdentity;
  mlVector3D m_anchor = mlVector3DZero;
  utSpring m_pitchSpring;
  utSpring m_yawSpring;
  float m_speedFactor = 0.0f;
};
