// One cluster of the snow: a scene node that drifts with the snow's velocity and its six gusting harmonics,
// spins slowly, and stays in the pattern cell about the focus point by jumping whole cells. It is shown or
// hidden only when it jumps, as the snow's shown count asks, and its proxy is not drawn in the update of a
// jump.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "graphics/scene/GX_SceneNode.h"

class gxSceneNodeMotionInterpolator;
class gmSnowMeshProxy;

// Spin damping per update and the impulse rate of the spin.
extern float rotationDamping;
extern float rotationRate;

class gmSnowClusterMotion : public gxSceneNode {
 public:
  static constexpr float c_radius = 9.0f;

  gmSnowClusterMotion();
  ~gmSnowClusterMotion() override;

  // Takes the base position and orientation from the node's transform.
  void TakeTransform();
  // The interpolator under it and the proxy under that.
  void SetChildren(gxSceneNodeMotionInterpolator* interpolator, gmSnowMeshProxy* proxy);

  void Update() override;
  void Cull() override;
  void Render() override {}

  // The step of the last update: the snow's scaled time step.
  static float s_timeStep;

  const mlVector3D& GetBasePosition() const { return m_basePosition; }
  void SetBasePosition(const mlVector3D& position) { m_basePosition = position; }
  const mlVector3D& GetVelocity() const { return m_velocity; }
  const mlVector3D& GetPatternOffset() const { return m_patternOffset; }
  const mlVector3D& GetAngularVelocity() const { return m_angularVelocity; }
  int GetUpdatesSinceWrap() const { return m_updatesSinceWrap; }
  bool IsShown() const { return m_shown; }
  gmSnowMeshProxy* GetProxy() const { return m_proxy; }

 private:
  mlVector3D m_basePosition = mlVector3D(0.0f, 0.0f, 0.0f);
  mlVector3D m_velocity = mlVector3D(0.0f, 0.0f, 0.0f);
  float m_radius = c_radius;
  mlQuaternion m_orientation = mlQuaternionIdentity;
  mlVector3D m_angularVelocity = mlVector3D(0.0f, 0.0f, 0.0f);
  mlVector3D m_patternOffset = mlVector3D(0.0f, 0.0f, 0.0f);
  int m_updatesSinceWrap = 0;
  bool m_shown = false;
  gxSceneNodeMotionInterpolator* m_interpolator = nullptr;
  gmSnowMeshProxy* m_proxy = nullptr;
};
