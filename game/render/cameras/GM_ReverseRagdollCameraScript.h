// The camera of the player's robot thrown by a boss: from beyond the flying robot it looks back at the boss,
// and once the robot is down (within 1 unit of the ground) it hands over to the ragdoll camera with a cut.
// While the robot is dying it rises from 7 to 15 units and circles at 90 degrees a second.
#pragma once
#include "game/render/cameras/GM_RagdollCameraScript.h"

class gmReverseRagdollCameraScript : public gmRagdollCameraScript {
 public:
  static constexpr float c_behind = 14.0f;
  static constexpr float c_lift = 3.0f;
  static constexpr float c_aboveGround = 5.0f;
  static constexpr float c_landed = 1.0f;
  static constexpr float c_circleRate = 1.5707964f;
  static constexpr float c_deathLowHeight = 7.0f;
  static constexpr float c_deathRise = 8.0f;
  static constexpr int c_handOverCamera = 17;

  gmReverseRagdollCameraScript() = default;
  ~gmReverseRagdollCameraScript() override = default;

  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                float cameraFieldOfView) override;
  using gmCameraScript::DoUpdate;
  // The creature is the boss; the robot is the first player's.
  void SetTarget(gmCreatureBase* creature, gxSceneNode* node) override;

};
