// The camera of a player robot's look state: one unit ahead of the robot's centre at its eye height, along
// the robot's aim, looking 400 units ahead. Its field of view closes 30% of the way each update to the
// character's field of view divided by the robot's zoom, blurring while a zoom is under way.
#pragma once
#include "game/render/cameras/GM_CameraScript.h"

class gmMorphonCreature;

// The motion blur of a camera standing still and of a first-person zoom under way, and the field-of-view
// gap (degrees) within which a zoom counts as settled.
inline constexpr float g_gmStationaryBlur = 0.6f;
inline constexpr float g_gmZoomBlur = 1.5f;
inline constexpr float g_gmZoomThreshold = 0.1f;

class gmFirstPersonCameraScript : public gmCameraScript {
 public:
  static constexpr float c_fieldOfViewFollow = 0.3f;

  gmFirstPersonCameraScript() = default;
  ~gmFirstPersonCameraScript() override = default;

  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                float cameraFieldOfView) override;
  using gmCameraScript::DoUpdate;
  // With a player robot every output is made valid at once, the field of view the character's unzoomed one.
  void SetTarget(gmCreatureBase* creature, gxSceneNode* node) override;

  gmCreatureBase* GetTarget() const { return m_target; }
  gmMorphonCreature* GetRobot() const { return m_robot; }

 private:
  gmCreatureBase* m_target = nullptr;
  gmMorphonCreature* m_robot = nullptr;
};
