// The ragdoll camera of the small planet: it trails the tumbling robot along its velocity, 4 to 15 units off
// and at least 25 above it, with up pointing away from the planet's centre, never inside the planet.
#pragma once
#include "game/render/GM_CameraScript.h"

class gmMorphonCreature;

class gmFerronisRagdollCameraScript : public gmCameraScript {
 public:
  static constexpr float c_nearest = 4.0f;
  static constexpr float c_farthest = 15.0f;
  static constexpr float c_leastHeight = 25.0f;

  gmFerronisRagdollCameraScript();
  ~gmFerronisRagdollCameraScript() override = default;

  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                float cameraFieldOfView) override;
  using gmCameraScript::DoUpdate;
  void SetTarget(gmCreatureBase* creature, gxSceneNode* node) override;

 private:
  gmCreatureBase* m_targetCreature = nullptr;
  gmMorphonCreature* m_targetRobot = nullptr;
};
