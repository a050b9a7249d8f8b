/*
 * Writes the six quadwords that the other point-based emitters build on. Motion settings, random
 * streams and effect timing are gathered from the members and from the draw state of the current
 * effect. Derived stages call this upload first and then append quadwords or replace single words,
 * so moving a word here affects them too.
 */
#include "graphics/effects/GX_ParticleContext_PhysicsPointEmitter.h"

#include "graphics/effects/GX_EmitterConstants.h"
#include "graphics/effects/GX_ParticleDrawState.h"

using namespace gxxParticleEmitter;

gxxParticleContext_PhysicsPointEmitter::gxxParticleContext_PhysicsPointEmitter()
    : m_acceleration(0.0f, 0.0f, 0.0f),
      m_initialVelocity(0.5f, 0.0f, 1.0f),
      m_randomVelocity(0.3f, 0.3f, 0.3f),
      m_randomSeed(1.0f) {
  SetContextSizeInBytes(6 * 16);
}

void gxxParticleContext_PhysicsPointEmitter::DoRegisterMemberVariables() {
  RegisterMemberVariable("Acceleration", m_acceleration, m_acceleration, Splat3(-100.0f), Splat3(100.0f));
  RegisterMemberVariable("Initial Velocity", m_initialVelocity, m_initialVelocity, Splat3(-100.0f), Splat3(100.0f));
  RegisterMemberVariable("Random Velocity", m_randomVelocity, m_randomVelocity, Splat3(0.0f), Splat3(100.0f));
  RegisterMemberVariable("Random Seed", m_randomSeed, m_randomSeed, 0.0f, 1.0f);
}

void gxxParticleContext_PhysicsPointEmitter::UploadContext(void* destination) {
  const gxxParticleDrawState e = gxxGetParticleDrawState();
  // Wind acts as extra acceleration, scaled by the effect's own weather factor; a factor of 0
  // leaves the set acceleration alone.
  const mlVector3D a = m_acceleration + g_gmWeatherManager_windVelocity * e.weatherVelocity;
  gxxSetBlockQuadword(destination, 0, a.x, a.y, a.z, e.lifetime);
  // The birth period is stored negated in the fourth word.
  gxxSetBlockQuadword(destination, 1, m_randomVelocity.x, m_randomVelocity.y, m_randomVelocity.z, -e.birthPeriod);
  gxxSetBlockQuadword(destination, 2, m_initialVelocity.x, m_initialVelocity.y, m_initialVelocity.z, 1.0f);
  // The seed scales all four starting values: 1 keeps the constants as they are, and 0 makes every
  // one zero.
  gxxSetBlockQuadword(destination, 3, kStreamS[0] * m_randomSeed, kStreamS[1] * m_randomSeed,
                      kStreamS[2] * m_randomSeed, kStreamS[3] * m_randomSeed);
  gxxSetBlockQuadword(destination, 4, kStreamM[0], kStreamM[1], kStreamM[2], kStreamM[3]);
  const float t = e.time;
  // When not playing, the step is zero and the four times below coincide.
  const float d = e.Playing() ? e.Step() : 0.0f;
  // The times run backwards in half steps: at time 1.0 with a step of 0.02 they are 1.0, 0.99,
  // 0.98 and 0.97.
  gxxSetBlockQuadword(destination, 5, t, t - 0.5f * d, t - d, t - 1.5f * d);
}
