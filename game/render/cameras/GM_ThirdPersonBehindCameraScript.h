// A camera that trails behind a player robot's facing: its heading closes 15% of the gap to the robot's
// facing each update, the shorter way round, and it hangs 6 back and 4.9 up in that heading's frame, looking
// at a point 3.5 above the robot. Any other creature leaves it without a target.
#pragma once
#include "game/render/cameras/GM_CameraScript.h"
#include "sound/game/GM_EventCallback.h"

class gmMorphonCreature;

class gmThirdPersonBehindCameraScript : public gmCameraScript {
 public:
  static constexpr float c_headingFollow = 0.15f;
  static constexpr float c_offsetFollow = 0.07f;
  static constexpr float c_focusFollow = 0.2f;

  gmThirdPersonBehindCameraScript();
  ~gmThirdPersonBehindCameraScript() override;

  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                float cameraFieldOfView) override;
  using gmCameraScript::DoUpdate;
  void SetTarget(gmCreatureBase* creature, gxSceneNode* node) override;

  gmMorphonCreature* GetTargetRobot() const { return m_target; }
  float GetHeading() const { return m_heading; }

 private:
  gmMorphonCreature* m_target = nullptr;
  float m_heading = 0.0f;
  mlVector3D m_desiredOffset = mlVector3D(-6.0f, 0.0f, 3.2f);
  mlVector3D m_currentOffset = mlVector3D(-6.0f, 0.0f, 3.2f);
  mlVector3D m_desiredFocusOffset = mlVector3D(0.0f, 0.0f, 3.5f);
  mlVector3D m_currentFocusOffset = mlVector3D(0.0f, 0.0f, 3.5f);
  mlVector3D m_lift = mlVector3D(0.0f, 0.0f, 1.7f);
  // Four callbacks that nothing connects.
  gmEventCallback<gmThirdPersonBehindCameraScript> m_callbacks[4];
};
