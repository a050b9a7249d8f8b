// A camera that orbits a scene node under stick control from wherever it stands: the left stick turns it
// about the vertical (45 degrees an update at full, cubed) and tilts it about the camera's sideways axis,
// the left stick's vertical axis moves it towards or away from the centre by a quarter of its share.
#pragma once
#include "foundation/maths/ML_Axis.h"
#include "game/render/cameras/GM_CameraScript.h"

class gmOrbitScript : public gmCameraScript {
 public:
  static constexpr int c_commandTurn = 42;
  static constexpr int c_commandTilt = 41;
  static constexpr int c_commandZoom = 75;

  // The axis and the scale are accepted and not used.
  gmOrbitScript(const gxSceneNode* node, mlAxis axis, float scale);
  ~gmOrbitScript() override = default;

  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                float cameraFieldOfView) override;
  using gmCameraScript::DoUpdate;
  // The node is orbited; the creature is not used.
  void SetTarget(gmCreatureBase* creature, gxSceneNode* node) override;

 private:
  const gxSceneNode* m_node;
  mlVector3D m_centreOffset = mlVector3D(0.0f, 0.0f, 1.25f);
};
