// The camera of the player's robot leaving through a warp gate: it closes 10% of the way each update to a
// place 5 units before the active gate on the robot's side and 7 up, and looks through the gate. A dash or
// slow motion widens its view and raises its blur as the standard camera's boost does.
#pragma once
#include "game/render/cameras/GM_CameraScript.h"

class gmCreatureWarpGate;
class gmMorphonCreature;

class gmWarpOutSequenceScript : public gmCameraScript {
 public:
  static constexpr float c_follow = 0.1f;
  static constexpr float c_maxBoost = 0.7f;

  gmWarpOutSequenceScript() = default;
  ~gmWarpOutSequenceScript() override = default;

  using gmCameraScript::DoUpdate;
  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlVector3D& lastBlendedFocus,
                float cameraFieldOfView) override;
  // The robot; the gate is the active one at this moment.
  void SetTarget(gmCreatureBase* creature, gxSceneNode* node) override;

  const mlVector3D& GetGateDirection() const { return m_gateDirection; }
  float GetBoost() const { return m_boost; }

 private:
  gmCreatureBase* m_targetCreature = nullptr;
  gmCreatureWarpGate* m_warpGate = nullptr;
  gmMorphonCreature* m_robot = nullptr;
  mlVector3D m_smoothedPosition = mlVector3DZero;
  mlVector3D m_gateDirection = mlVectorX;
  float m_boost = 0.0f;
  float m_heading = 0.0f;
};
