// The camera of the player robot knocked down as a ragdoll: it keeps the tumbling body in view between 4 and
// 15 units away across the up direction and at least 5 above it. While the robot is dying it becomes a death
// camera that rises from 5 to 12 units above the body over six seconds of rest and circles it.
#pragma once
#include "game/render/cameras/GM_CameraScript.h"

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

 protected:
  // On activation: out of death mode, no rest yet, looking at the ragdoll's centre from where the camera stands.
  void StartOnRagdoll(const mlVector3D& centre, const mlVector3D& cameraPosition);
  // The death camera: the rest counts while the ragdoll lies still; the camera stands 3 units across `up`
  // from the focus and from `lowHeight` up to `rise` higher over the rest for full height, circling at
  // `circleRate` while at rest; the focus and the clip origin lift by `up`.
  void UpdateDeathCamera(float dt, const gmMorphonCreature& robot, const mlVector3D& up,
                         const mlVector3D& cameraPosition, float lowHeight, float rise, float circleRate);

  gmCreatureBase* m_targetCreature = nullptr;
  gmMorphonCreature* m_targetRobot = nullptr;

 private:
  float m_restTime = 0.0f;
  bool m_deathMode = false;
};
