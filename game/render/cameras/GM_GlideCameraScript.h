// The camera of a gliding player robot: hung at the character's "GlideCameraOffset" from a smoothed anchor
// that catches up with the robot over two seconds after each new target, turned with the robot's aim; the
// camera stick looks about through two springs and the look-behind command turns it round. A dash or slow
// motion pulls it in, widens its field of view and raises its motion blur.
#pragma once
#include "game/render/cameras/GM_FlightCameraScript.h"

class gmGlideCameraScript : public gmFlightCameraScript {
 public:
  static constexpr float c_followPerSecond = 0.5f;
  static constexpr float c_boostPullIn = 0.45f;
  static constexpr float c_focusDistance = 200.0f;

  gmGlideCameraScript() = default;
  ~gmGlideCameraScript() override = default;

  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                float cameraFieldOfView) override;
  using gmCameraScript::DoUpdate;
  void SetTarget(gmCreatureBase* creature, gxSceneNode* node) override;

  float GetFollow() const { return m_follow; }
  float GetBoost() const { return m_boost; }
  void SetBoost(float boost) { m_boost = boost; }

 private:
  float m_follow = 0.0f;
  float m_boost = 0.0f;
};
