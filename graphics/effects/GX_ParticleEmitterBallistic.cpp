/*
 * Adds random spread, constant acceleration and damping to the base emitter's particles. The
 * base's Update drives it: after each Release it calls Tick for that one slot, and at its end Tick
 * for the whole ring, so the overrides here act on new and old particles alike. Release and Tick
 * both run the base version first and then adjust the velocities.
 */
#include "graphics/effects/GX_ParticleEmitterBallistic.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/effects/GX_EffectFactory.h"

namespace {

// The ballistic part's texts, in the order they are written.
constexpr const char* kSpreadText = "Release velocity spread: ";
constexpr const char* kAccelerationText = "Acceleration: (";
constexpr const char* kDampingText = "Damping: ";

constexpr const char* kBallisticClassLevel = "gxxParticleEmitterBallistic";
// A random draw of -128..127 moves a component by spread * draw / 128.
constexpr float kSpreadPerDraw = 1.0f / 128.0f;

class gxxParticleEmitterBallisticFactory : public gxxEffectFactoryTemplate<gxxParticleEmitterBallistic> {};
gxxParticleEmitterBallisticFactory s_ballisticFactory;

}  // namespace

const qorString gxxParticleEmitterBallistic::typeName = "EmitterBallistic";

void gxxParticleEmitterBallistic::LinkMe() {}

gxxParticleEmitterBallistic::gxxParticleEmitterBallistic() : gxxParticleEmitterBase(true) {
  // The base constructor has just chosen balls through Initialise, so the streak default has to
  // come after it.
  m_renderStyle = kRenderStreak;
}

gxxParticleEmitterBallistic::~gxxParticleEmitterBallistic() = default;

void gxxParticleEmitterBallistic::TransformCoordinates(const mlTransform& transform) {
  gxxParticleEmitterBase::TransformCoordinates(transform);
  m_acceleration = transform.TransformVector(m_acceleration);
}

const qorString& gxxParticleEmitterBallistic::GetEffectType() const {
  return typeName;
}

void gxxParticleEmitterBallistic::CloneData(gxxEffectBase& target) const {
  auto& ballistic = static_cast<gxxParticleEmitterBallistic&>(target);
  CloneEmitterData(ballistic);
  ballistic.m_releaseVelocitySpread = m_releaseVelocitySpread;
  ballistic.m_acceleration = m_acceleration;
  ballistic.m_damping = m_damping;
}

void gxxParticleEmitterBallistic::SerialiseData(pkSerialiser& s) {
  gxxParticleEmitterBase::SerialiseData(s);
  // When this returns false, spread, acceleration and damping keep the values they had.
  if (!SerialiseClassVersion(s, kBallisticClassLevel)) return;
  SerialiseLine(s, kSpreadText, m_releaseVelocitySpread);
  SerialiseVector(s, kAccelerationText, m_acceleration);
  SerialiseLine(s, kDampingText, m_damping);
}

gxBoundingVolume gxxParticleEmitterBallistic::GetBoundingVolume() const {
  // The sphere is centred on the release position: life 2, spread 1, speed 3, acceleration 10 and
  // radius delta 0.5 give a radius of 0.5 + 2 * 4 + 4 * 10 = 48.5.
  const float life = GetLife();
  return gxBoundingVolume(m_position, m_radiusDelta + life * (m_releaseVelocitySpread + m_releaseVelocity.Magnitude()) +
                                          life * life * m_acceleration.Magnitude());
}

void gxxParticleEmitterBallistic::Release(int slot) {
  gxxParticleEmitterBase::Release(slot);
  if (!(m_releaseVelocitySpread > 0.0f)) return;
  ParticleBase& particle = m_particles[slot];
  // With spread 4, a draw of 64 adds 2 to the component.
  particle.velocity.x += m_releaseVelocitySpread * static_cast<float>(Random()) * kSpreadPerDraw;
  particle.velocity.y += m_releaseVelocitySpread * static_cast<float>(Random()) * kSpreadPerDraw;
  particle.velocity.z += m_releaseVelocitySpread * static_cast<float>(Random()) * kSpreadPerDraw;
}

void gxxParticleEmitterBallistic::Tick(float dt, int first, int last) {
  // Positions move with the velocity from before this step; the changes below first show in the
  // next Tick.
  gxxParticleEmitterBase::Tick(dt, first, last);
  const float damped = m_damping * dt;
  for (int i = first; i <= last; ++i) {
    mlVector3DPacked& v = m_particles[i].velocity;
    v.x += m_acceleration.x * dt;
    v.y += m_acceleration.y * dt;
    v.z += m_acceleration.z * dt;
    // Damping follows acceleration: from rest, acceleration 10, damping 0.5 and dt 0.1 give 1,
    // then 0.95.
    v.x -= v.x * damped;
    v.y -= v.y * damped;
    v.z -= v.z * damped;
  }
}
