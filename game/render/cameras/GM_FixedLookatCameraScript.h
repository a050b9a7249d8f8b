// A camera that stands where its caller put it (or, inside a camera region, at the region's camera) and
// watches a creature: the focus is the creature plus a settable offset, the clip origin last update's focus.
#pragma once
#include "game/render/cameras/GM_CameraScript.h"

class gmFixedLookatCameraScript : public gmCameraScript {
 public:
  gmFixedLookatCameraScript() = default;
  ~gmFixedLookatCameraScript() override = default;

  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                float cameraFieldOfView) override;
  using gmCameraScript::DoUpdate;
  void SetTarget(gmCreatureBase* creature, gxSceneNode* node) override;
  // The focus offset from the target.
  void SetOffsetFromTarget(const mlVector3D& offset) override { m_focusOffset = offset; }

  gmCreatureBase* GetTarget() const { return m_target; }

 private:
  // The closest region's camera for `at`, when a region holds it.
  void PlaceInRegion(const mlVector3D& at);

  gmCreatureBase* m_target = nullptr;
  mlVector3D m_focusOffset = mlVector3D(0.0f, 0.0f, 4.5f);
};
