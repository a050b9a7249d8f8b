// The camera of a gliding player robot: hung at the character's "GlideCameraOffset" from a smoothed anchor
// that catches up with the robot over two seconds after each new target, turned with the robot's aim; the
// camera stick looks about through two springs and the look-behind command turns it round. A dash or slow
// motion pulls it in, widens its field of view and raises its motion blur.
#pragma once
#include "foundation/maths/UT_Spring.h"
#include "game/render/GM_CameraScript.h"

class gmMorphonCreature;

class gmGlideCameraScript : public gmCameraScript {
 public:
  static constexpr float c_springStiffness = 20.0f;
  static constexpr float c_springDamping = 9.0f;
  // 70 and 90 degrees of look at a full stick.
  static constexpr float c_lookPitch = 1.22173f;
  static constexpr float c_lookYaw = 1.5707964f;
  static constexpr int c_commandLookBehind = 56;
  static constexpr float c_followPerSecond = 0.5f;
  static constexpr float c_boostPullIn = 0.45f;
  static constexpr float c_focusDistance = 200.0f;

  gmGlideCameraScript();
  ~gmGlideCameraScript() override = default;

  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                float cameraFieldOfView) override;
  using gmCameraScript::DoUpdate;
  void SetTarget(gmCreatureBase* creature, gxSceneNode* node) override;

  float GetFollow() const { return m_follow; }
  float GetBoost() const { return m_boost; }
  void SetBoost(float boost) { m_boost = boost; }
  const mlVector3D& GetAnchor() const { return m_anchor; }
  const utSpring& GetPitchSpring() const { return m_pitchSpring; }
  const utSpring& GetYawSpring() const { return m_yawSpring; }

 private:
  gmCreatureBase* m_targetCreature = nullptr;
  gmMorphonCreature* m_targetRobot = nullptr;
  mlQuaternion m_aimRotation = mlQuaternionIdentity;
  mlVector3D m_anchor = mlVector3DZero;
  float m_follow = 0.0f;
  utSpring m_pitchSpring;
  utSpring m_yawSpring;
  float m_boost = 0.0f;
};
