// The player robot's camera in robot form: over the robot's shoulder along its aim, on the far side of a pivot
// point from the point the gun aims at, at a distance that follows the aim's pitch along the character's
// tuning curves. A dash or slow motion pulls it in, widens its field of view and raises its motion blur; a
// change of form holds it at ground height.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/render/cameras/GM_CameraScript.h"

class gmCreatureBase;
class gmMorphonCreature;

// The motion blur of an ordinary camera, and the blur and field of view (degrees) of bullet time.
inline constexpr float g_defaultMotionBlur = 0.3f;
inline constexpr float g_gmBulletTimeBlur = 1.3f;
inline constexpr float g_gmBulletTimeFOV = 90.0f;

// The camera distance for the robot's aim pitch.
float GetThirdPersonCameraDistance(gmMorphonCreature* robot);
// The world point the camera looks past.
mlVector3D GetThirdPersonCameraPivotPoint(gmMorphonCreature* robot);
// Around a vertical axis through `centre`: the angle the shorter way, the horizontal radius and the height
// each interpolated.
mlVector3D gmRadialInterpolate(float t, mlVector3D centre, mlVector3D from, mlVector3D to);
// Straight for moves of at most 0.5, radial for longer ones.
mlVector3D gmLargeDeltaRadialInterpolate(float t, mlVector3D centre, mlVector3D from, mlVector3D to);

class gmThirdPersonCameraScriptThree : public gmCameraScript {
 public:
  // The boost stays within 0 and this.
  static constexpr float c_maxBoost = 0.7f;
  static constexpr float c_boostRise = 0.3f;
  static constexpr float c_boostFallPerSecond = 0.5f;
  static constexpr float c_boostPullIn = 0.45f;
  static constexpr float c_maxGroundHoldDrop = 9.0f;
  static constexpr float c_slowMotionScale = 0.5f;

  gmThirdPersonCameraScriptThree();
  ~gmThirdPersonCameraScriptThree() override = default;

  void DoUpdate(float dt, const mlVector3D& cameraPosition, const mlQuaternion& cameraOrientation,
                float cameraFieldOfView) override;
  using gmCameraScript::DoUpdate;
  // The node is not used: the script follows the creature, which must be the player's robot.
  void SetTarget(gmCreatureBase* creature, gxSceneNode* node) override;

  float GetBoost() const { return m_boost; }
  void SetBoost(float boost) { m_boost = boost; }
  const mlVector3D& GetAimPoint() const { return m_aimPoint; }
  gmMorphonCreature* GetTargetRobot() const { return m_targetRobot; }

 private:
  gmCreatureBase* m_targetCreature = nullptr;
  gmMorphonCreature* m_targetRobot = nullptr;
  mlVector3D m_aimPoint = mlVector3DZero;
  float m_boost = 0.0f;
  float m_groundHold = 0.0f;
};
