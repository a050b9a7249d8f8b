/*
 * Moves particles under a scaled downward pull and draws each live one as a sprite of
 * pseudo-random size. RenderLoop restarts its generator and advances it once per live particle, so
 * a sprite's size follows its turn in the walk and is not stored with the particle.
 */
#include "game/effects/particles/GM_ParticleManager_Gravity.h"

#include "graphics/device/GX_MicrocodePrimitive.h"

namespace {

constexpr float c_particleGravity = 9.8f;
// The draw generator: seed x 1103515713 + 12345, its low 7 bits giving a size factor 0.5 + r / 128.
constexpr unsigned int c_drawMultiplier = 1103515713u;
constexpr unsigned int c_drawIncrement = 12345u;
constexpr unsigned int c_drawMask = 0x7Fu;
constexpr float c_drawFactorBase = 0.5f;
constexpr float c_drawFactorStep = 0.0078125f;

}  // namespace

gmParticleManager_Gravity::gmParticleManager_Gravity() : m_buoyancy(1.0f), m_size(2.0f), m_drawSeed(0) {}

gmParticleManager_Gravity::~gmParticleManager_Gravity() = default;

void gmParticleManager_Gravity::CalculatePosition(gmParticleBase& particle, float dt) {
  gmParticleManager::CalculatePosition(particle, dt);
  // With buoyancy 1 and dt 0.5, vz drops by 4.9; a negative buoyancy makes the particle rise.
  particle.vz -= c_particleGravity * m_buoyancy * dt;
}

void gmParticleManager_Gravity::RenderLoop(gxRenderDevicePrimitive* primitive) {
  m_drawSeed = 0;
  auto* sprites = dynamic_cast<gxMicrocodePrimitive*>(primitive);
  if (sprites == nullptr) return;
  ForEachLive([this, sprites](gmParticleBase& particle) {
    m_drawSeed = m_drawSeed * c_drawMultiplier + c_drawIncrement;
    // The first draw gives 12345, whose low 7 bits are 57, so the factor is 0.5 + 57 / 128, about
    // 0.945.
    const float factor = c_drawFactorBase + static_cast<float>(m_drawSeed & c_drawMask) * c_drawFactorStep;
    sprites->PrimitiveAddSpriteVertex(particle.x, particle.y, particle.z, particle.colour, m_size * factor);
  });
}
