// The camera of the moment a companion links up with the player's robot: one full swing around the robot's
// node in two seconds of the camera clock, easing in and out, at the distance and height it started from,
// while the field of view widens to 90 degrees and the motion blur rises to 1.3.
#pragma once
#include "game/render/cameras/GM_CameraScript.h"

class gmMorphonCreature;

class gmFusebondSequenceScript : public gmCameraScript {
 public:
  static constexpr float c_duration = 2.0f;
  static constexpr float c_centreLift = 4.5f;

  gmFusebondSequenceScript() = default;
  ~gmFusebondSequenceScript() override = default;

  using gmCameraScript::DoUpdate;
  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlVector3D& lastBlendedFocus,
                float cameraFieldOfView) override;
  // The node is swung around; the creature, when a player robot, gives the field of view.
  void SetTarget(gmCreatureBase* creature, gxSceneNode* node) override;

  float GetElapsed() const { return m_elapsed; }
  float GetStartAngle() const { return m_startAngle; }

 private:
  const gxSceneNode* m_node = nullptr;
  gmMorphonCreature* m_robot = nullptr;
  mlVector3D m_orbitOffset = mlVector3DZero;
  float m_startAngle = 0.0f;
  float m_elapsed = 0.0f;
};
