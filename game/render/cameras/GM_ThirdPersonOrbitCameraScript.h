// A camera that orbits a scene node under direct stick control: the camera stick turns its heading and pitch
// (cubed, so that small movements are gentle) and the left stick's vertical axis moves it in and out. The
// distance has no limit: past zero the camera stands on the other side of the centre.
#pragma once
#include "foundation/maths/ML_Axis.h"
#include "game/render/cameras/GM_CameraScript.h"

class gmThirdPersonOrbitCameraScript : public gmCameraScript {
 public:
  static constexpr int c_commandHeading = 70;
  static constexpr int c_commandPitch = 69;
  static constexpr int c_commandDistance = 75;

  // The axis and the scale are accepted and not used.
  gmThirdPersonOrbitCameraScript(const gxSceneNode* node, mlAxis axis, float scale);
  ~gmThirdPersonOrbitCameraScript() override = default;

  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                float cameraFieldOfView) override;
  using gmCameraScript::DoUpdate;
  // The node is orbited; the creature is not used.
  void SetTarget(gmCreatureBase* creature, gxSceneNode* node) override;

  float GetHeading() const { return m_heading; }
  float GetPitch() const { return m_pitch; }
  float GetDistance() const { return m_distance; }

 private:
  const gxSceneNode* m_node;
  mlVector3D m_centreOffset = mlVector3D(0.0f, 0.0f, 3.5f);
  float m_heading = 0.0f;
  float m_pitch = 0.0f;
  float m_distance = 3.0f;
};
