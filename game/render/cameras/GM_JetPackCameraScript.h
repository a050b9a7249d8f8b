// The camera of a robot flying with its jet pack (and of its tractor beam): the glide camera's twin, hung at
// the character's "JetpackCameraOffset" from the robot itself, with a speed factor in place of the boost:
// in powered glide it grows with the robot's speed between 1300 and 2500, pulling the camera in to 0.7 of
// the offset and widening the view from 75 to 92 degrees; outside it the factor decays 5% an update.
#pragma once
#include "game/render/cameras/GM_FlightCameraScript.h"

class gmJetPackCameraScript : public gmFlightCameraScript {
 public:
  static constexpr float c_speedPullIn = 0.3f;
  static constexpr float c_focusDistance = 40.0f;
  static constexpr float c_slowSpeed = 1300.0f;
  static constexpr float c_fastSpeed = 2500.0f;
  static constexpr float c_speedFollow = 0.05f;
  static constexpr float c_baseFieldOfView = 75.0f;
  static constexpr float c_speedFieldOfView = 17.0f;

  gmJetPackCameraScript() = default;
  ~gmJetPackCameraScript() override = default;

  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                float cameraFieldOfView) override;
  using gmCameraScript::DoUpdate;
  void SetTarget(gmCreatureBase* creature, gxSceneNode* node) override;

  float GetSpeedFactor() const { return m_speedFactor; }
  void SetSpeedFactor(float factor) { m_speedFactor = factor; }

 private:
  float m_speedFactor = 0.0f;
};
