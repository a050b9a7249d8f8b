/*
 * Draws streaks that close in on a centre point, working out place and brightness afresh from each
 * particle's age. Nothing is integrated between frames, so the stored position and velocity serve
 * as fixed shape vectors.
 */
#include "game/effects/particles/GM_ParticleManager_SuckIn.h"

#include "graphics/device/GX_RenderDevicePrimitive.h"

namespace {

constexpr float c_defaultDistance = 10.0f;

}  // namespace

// The ramp end must be initialised before the rate that divides by it, which the members'
// declaration order ensures. Half the life times the inverse life gives 0.5, and so a rate of 2.
gmParticleManager_SuckIn::gmParticleManager_SuckIn()
    : m_distance(c_defaultDistance),
      m_peakAlpha(1.0f),
      m_rampEnd(m_life / 2.0f * m_inverseLife),
      m_rampRate(1.0f / m_rampEnd),
      m_colour(1.0f, 1.0f, 1.0f, 1.0f),
      m_centre(0.0f, 0.0f, 0.0f) {}

gmParticleManager_SuckIn::~gmParticleManager_SuckIn() = default;

void gmParticleManager_SuckIn::CalculatePosition(gmParticleBase&, float) {}

void gmParticleManager_SuckIn::Render() {
  if (IsInUse()) RenderSet(false);
}

void gmParticleManager_SuckIn::RenderLoop(gxRenderDevicePrimitive* primitive) {
  if (primitive == nullptr) return;
  ForEachLive([&](gmParticleBase& particle) {
    const mlVector3D p = particle.GetPosition();
    const mlVector3D w = particle.GetVelocity();
    // Starts distance x P out and reaches the centre at the end of its life.
    const mlVector3D c = m_centre + p * (m_distance * (1.0f - particle.age));
    // With ramp end 0.5 and rate 2, age 0.25 gives 0.5; from 0.5 on the peak alpha holds.
    const float fade = particle.age < m_rampEnd ? particle.age * m_rampRate : m_peakAlpha;
    // The fade scales red, green and blue as well as alpha, so a streak starts out black.
    const unsigned int colour = (gxColorChannelToTruncatedByte(m_colour.a * fade) << 24) |
                                (gxColorChannelToTruncatedByte(m_colour.r * fade) << 16) |
                                (gxColorChannelToTruncatedByte(m_colour.g * fade) << 8) |
                                gxColorChannelToTruncatedByte(m_colour.b * fade);
    // P runs along the streak and W across it. At distance 10 and age 0.5 the middle lies 5P out,
    // so the streak covers 4P to 6P.
    const mlVector3D corners[4] = {c + p + w, c + p - w, c - p + w, c - p - w};
    static const float uv[4][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    primitive->PrimitiveStartTriStrip();
    for (int i = 0; i < 4; ++i) {
      primitive->PrimitiveAddTriStripVertex(corners[i].x, corners[i].y, corners[i].z, colour, uv[i][0], uv[i][1]);
    }
  });
}
