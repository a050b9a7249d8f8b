// A camera that follows any creature from a settable offset, turned with the creature's heading and tilted
// 25 degrees, looking at the creature.
#pragma once
#include "game/render/cameras/GM_CameraScript.h"

class gmThirdPersonCreatureCameraScript : public gmCameraScript {
 public:
  // 25 degrees.
  static constexpr float c_tilt = 0.4363323f;

  gmThirdPersonCreatureCameraScript();
  ~gmThirdPersonCreatureCameraScript() override = default;

  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                float cameraFieldOfView) override;
  using gmCameraScript::DoUpdate;
  void SetTarget(gmCreatureBase* creature, gxSceneNode* node) override;
  void SetOffsetFromTarget(const mlVector3D& offset) override { m_offset = offset; }

  gmCreatureBase* GetTarget() const { return m_target; }

 private:
  gmCreatureBase* m_target = nullptr;
  mlVector3D m_offset = mlVector3DZero;
};
