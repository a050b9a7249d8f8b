// A camera at an offset in a player robot's yaw frame, which the robot's camera stick zooms (the vertical
// axis, refused when the offset would come within 3 or reach 20 units) and spins (the horizontal axis, up
// to 4.5 degrees an update). It looks at a point 4.5 above the robot. Any other creature clears the target.
#pragma once
#include "foundation/maths/ML_Axis.h"
#include "game/render/cameras/GM_CameraScript.h"

class gmMorphonCreature;

class gmThirdPersonFixedOrbitCameraScript : public gmCameraScript {
 public:
  static constexpr int c_commandZoom = 69;
  static constexpr int c_commandSpin = 70;
  static constexpr float c_minimumLength = 3.0f;
  static constexpr float c_maximumLength = 20.0f;

  // The arguments are accepted and not used.
  gmThirdPersonFixedOrbitCameraScript(const gxSceneNode* node, mlAxis axis, float scale);
  ~gmThirdPersonFixedOrbitCameraScript() override = default;

  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                float cameraFieldOfView) override;
  using gmCameraScript::DoUpdate;
  void SetTarget(gmCreatureBase* creature, gxSceneNode* node) override;

  gmMorphonCreature* GetTargetRobot() const { return m_target; }
  const mlVector3D& GetOffset() const { return m_offset; }
  const mlVector3D& GetAnchor() const { return m_anchor; }

 private:
  gmMorphonCreature* m_target = nullptr;
  mlVector3D m_anchor = mlVector3DZero;
  mlVector3D m_offset = mlVector3D(-8.0f, 0.0f, 6.5f);
  mlQuaternion m_spin = mlQuaternionIdentity;
};
