// The camera of the player robot knocked down as a ragdoll: it keeps the tumbling body in view between 4 and
// 15 units away across the up direction and at least 5 above it. While the robot is dying it becomes a death
// camera that rises from 5 to 12 units above the body over six seconds of rest and circles it.
#pragma once
#include "game/render/GM_CameraScript.h"

class gmMorphonCreature;

class gmRagdollCameraScript : public gmCameraScript {
 public:
  static constexpr float c_nearest = 4.0f;
  static constexpr float c_farthest = 15.0f;
  static constexpr float c_leastHeight = 5.0f;
  static constexpr float c_restForFullHeight = 6.0f;
  // 35 degrees a second.
  static constexpr float c_circleRate = 0.6108652f;
  static constexpr float c_deathLowHeight = 5.0f;
  static constexpr float c_deathRise = 7.0f;

  gmRagdollCameraScript();
  ~gmRagdollCameraScript() override = default;

  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                float cameraFieldOfView) override;
  using gmCameraScript::DoUpdate;
  void SetTarget(gmCreatureBase* creature, gxSceneNode* node) override;

  float GetRestTime() const { return m_restTime; }
  bool IsDeathMode() const { return m_deathMode; }

 private:
  gmCreatureBase* m_targetCreature = nullptr;
  gmMorphonCreature* m_targetRobot = nullptr;
  float m_restTime = 0.0f;
  bool m_deathMode = false;
};
