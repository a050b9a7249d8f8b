// A particle emitter for thrown particles: each release velocity is spread at random, and particles fall
// under a constant acceleration while damping slows them. Drawn as streaks unless the data says otherwise.
#pragma once
#include "graphics/effects/GX_ParticleEmitterBase.h"

class gxxParticleEmitterBallistic : public gxxParticleEmitterBase {
 public:
  gxxParticleEmitterBallistic();
  ~gxxParticleEmitterBallistic() override;

  // Also turns the acceleration.
  void TransformCoordinates(const mlTransform& transform) override;
  const qorString& GetEffectType() const override;
  void CloneData(gxxEffectBase& target) const override;
  void SerialiseData(pkSerialiser& s) override;
  gxBoundingVolume GetBoundingVolume() const override;
  // The plain release, then each velocity component moved by the spread times a shared random draw.
  void Release(int slot) override;
  // The plain tick, then acceleration and damping act on the velocity.
  void Tick(float dt, int first, int last) override;

  void SetAcceleration(const mlVector3D& acceleration) { m_acceleration = acceleration; }
  void SetReleaseVelocitySpread(float spread) { m_releaseVelocitySpread = spread; }
  void SetDamping(float damping) { m_damping = damping; }
  const mlVector3D& GetAcceleration() const { return m_acceleration; }
  float GetReleaseVelocitySpread() const { return m_releaseVelocitySpread; }
  float GetDamping() const { return m_damping; }

  static const qorString typeName;
  // Links the factory of "EmitterBallistic" into programs that start the effect manager.
  static void LinkMe();

 private:
  float m_releaseVelocitySpread = 0.0f;
  // Units per second squared.
  mlVector3D m_acceleration = mlVector3D(0.0f, 0.0f, 0.0f);
  // The fraction of the velocity removed per second.
  float m_damping = 0.0f;
};
