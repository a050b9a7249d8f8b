// A camera script that holds up to two player robots and leaves the camera where its outputs stand.
#pragma once
#include "game/render/cameras/GM_CameraScript.h"

class gmThirdPersonMultiplayerCameraScript : public gmCameraScript {
 public:
  gmThirdPersonMultiplayerCameraScript() = default;
  ~gmThirdPersonMultiplayerCameraScript() override = default;

  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                float cameraFieldOfView) override;
  using gmCameraScript::DoUpdate;
  // Fills the first empty robot with the creature when that is a player robot; with both held, nothing.
  void SetTarget(gmCreatureBase* creature, gxSceneNode* node) override;

  gmCreatureBase* GetFirstRobot() const { return m_firstRobot; }
  gmCreatureBase* GetSecondRobot() const { return m_secondRobot; }

 private:
  gmCreatureBase* m_firstRobot = nullptr;
  gmCreatureBase* m_secondRobot = nullptr;
};
