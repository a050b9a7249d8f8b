// Velocity, the movement and the turn of a body over the last frame: what a point riding on it moved by.
#pragma once
#include "game/actors/animation/GM_CreatureMotion.h"

class gmCreatureMotionWithPositionAndRotationDelta : public gmCreatureMotion {
 public:
  void Update(gmCreatureBase* creature, float dt) override;
  const mlVector3D& GetVelocity() const override { return m_velocity; }
  mlQuaternion GetOrientationDelta() const override { return m_orientationDelta; }
  mlVector3D GetPositionDeltaAt(const mlVector3D& point) const override;
  void Initialise() override;

 private:
  mlVector3D m_velocity = mlVector3DZero;
  mlVector3D m_positionDelta = mlVector3DZero;
  mlVector3D m_lastPosition = mlVector3DZero;
  mlQuaternion m_orientationDelta = mlQuaternionIdentity;
  mlQuaternion m_lastOrientation = mlQuaternionIdentity;
};
