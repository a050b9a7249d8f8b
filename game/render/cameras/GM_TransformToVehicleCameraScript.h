// A simplified standard robot camera for the change to vehicle form: behind the robot's aim at the third-
// person distance, lowered by the robot's height above the ground (up to 10), looking where the robot aims.
#pragma once
#include "game/render/cameras/GM_CameraScript.h"

class gmMorphonCreature;

class gmTransformToVehicleCameraScript : public gmCameraScript {
 public:
  static constexpr float c_maximumDrop = 10.0f;

  gmTransformToVehicleCameraScript();
  ~gmTransformToVehicleCameraScript() override = default;

  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                float cameraFieldOfView) override;
  using gmCameraScript::DoUpdate;
  void SetTarget(gmCreatureBase* creature, gxSceneNode* node) override;

 private:
  gmCreatureBase* m_targetCreature = nullptr;
  gmMorphonCreature* m_targetRobot = nullptr;
};
