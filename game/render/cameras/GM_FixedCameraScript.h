// A camera that freezes where view 0's camera stood when the script was activated: position, direction and
// field of view are taken once per activation and then held.
#pragma once
#include "game/render/cameras/GM_CameraScript.h"

class gmFixedCameraScript : public gmCameraScript {
 public:
  gmFixedCameraScript() = default;
  ~gmFixedCameraScript() override = default;

  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                float cameraFieldOfView) override;
  using gmCameraScript::DoUpdate;
};
