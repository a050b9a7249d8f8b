/*
 * Moves accelerating particles and draws each with values its context works out just beforehand.
 * The particle data is one record shared by all the particles, overwritten for each in turn. The
 * manager does not delete the data or the context, so both must outlive their use here.
 */
#include "game/effects/particles/GM_ParticleManager_Sprites.h"

#include "game/effects/particles/GM_ParticleManager_SpritesContext.h"
#include "game/effects/particles/GM_ParticleManager_Sprites_ParticleData.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_MicrocodePrimitive.h"

gmParticleManager_Sprites::gmParticleManager_Sprites(gmParticleManager_Sprites_ParticleData* particleData,
                                                     gmParticleManager_SpritesContext* context)
    : m_acceleration(0.0f, 0.0f, 0.0f), m_particleData(particleData), m_context(context) {}

gmParticleManager_Sprites::~gmParticleManager_Sprites() = default;

void gmParticleManager_Sprites::CalculatePosition(gmParticleBase& particle, float dt) {
  gmParticleManager::CalculatePosition(particle, dt);
  particle.vx += m_acceleration.x * dt;
  particle.vy += m_acceleration.y * dt;
  particle.vz += m_acceleration.z * dt;
}

void gmParticleManager_Sprites::RenderLoop(gxRenderDevicePrimitive* primitive) {
  auto* sprites = dynamic_cast<gxMicrocodePrimitive*>(primitive);
  if (sprites == nullptr || m_particleData == nullptr || m_context == nullptr) return;
  ForEachLive([this, sprites](gmParticleBase& particle) {
    // Must come before the reads below, or the sprite would take the previous particle's values.
    m_context->DoParticle(particle.age);
    // Opacity replaces the packed colour's top byte: colour 0x00FF8040 at opacity 0.5 becomes
    // 0x7FFF8040.
    const unsigned int colour =
        (m_particleData->colour & 0x00FFFFFFu) | (gxColorChannelToTruncatedByte(m_particleData->opacity) << 24);
    sprites->PrimitiveAddSpriteVertex(particle.x, particle.y, particle.z, colour, m_particleData->size);
  });
}
