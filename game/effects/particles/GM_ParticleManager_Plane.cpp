/*
 * Draws live particles as flat quads whose size, colour and alpha all follow from the age.
 * RenderLoop blends the two end colours, puts CalculateAlpha's result in place of the blend's
 * alpha and lets AddQuad emit the corners.
 */
#include "game/effects/particles/GM_ParticleManager_Plane.h"

#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_RenderDevicePrimitive.h"

// With these defaults alpha stays at 1, as a peak time of 0 skips the rise and the fall rate is 0;
// the squares have no extent until a size or growth is set.
gmParticleManager_Plane::gmParticleManager_Plane()
    : m_startSize(0.0f),
      m_sizeGrowth(0.0f),
      m_axisU(1.0f, 0.0f, 0.0f),
      m_axisV(0.0f, 1.0f, 0.0f),
      m_startColour(0xFFFFFFFFu),
      m_endColour(0xFFFFFFFFu),
      m_peakAlpha(1.0f),
      m_peakTime(0.0f),
      m_riseRate(0.0f),
      m_fallRate(0.0f) {}

gmParticleManager_Plane::~gmParticleManager_Plane() = default;

void gmParticleManager_Plane::CalculatePosition(gmParticleBase& particle, float dt) {
  particle.x += particle.vx * dt;
  particle.y += particle.vy * dt;
}

float gmParticleManager_Plane::CalculateAlpha(gmParticleBase* particle) const {
  // With peak time 0.25, rise rate 4, peak alpha 1 and fall rate 1, age 0.125 gives 0.5 and age
  // 0.75 gives 0.5. The branches meet without a jump only when rise rate x peak time equals the
  // peak alpha.
  if (particle->age < m_peakTime) return particle->age * m_riseRate;
  return m_peakAlpha - m_fallRate * (particle->age - m_peakTime);
}

void gmParticleManager_Plane::Render() {
  if (IsInUse()) RenderSet(false);
}

void gmParticleManager_Plane::RenderLoop(gxRenderDevicePrimitive* primitive) {
  if (primitive == nullptr) return;
  const gxColor start = gxColorFromPacked(m_startColour);
  const gxColor end = gxColorFromPacked(m_endColour);
  ForEachLive([&](gmParticleBase& particle) {
    unsigned int colour = gxConvertColorToPacked(gxInterpolate(particle.age, start, end));
    gxColorPackedSetAlpha(colour, static_cast<unsigned char>(gxColorChannelToTruncatedByte(CalculateAlpha(&particle))));
    AddQuad(primitive, particle.GetPosition(), m_startSize + particle.age * m_sizeGrowth, colour);
  });
}

void gmParticleManager_Plane::AddQuad(gxRenderDevicePrimitive* primitive, const mlVector3D& centre, float size,
                                      unsigned int colour) const {
  const mlVector3D a = m_axisU * size;
  const mlVector3D b = m_axisV * size;
  primitive->PrimitiveStartTriStrip();
  // The strip's triangles are corners 0-1-2 and 1-2-3, sharing the 1-2 diagonal; the uv rows must
  // keep the same order.
  const mlVector3D corners[4] = {centre - a - b, centre - a + b, centre + a - b, centre + a + b};
  static const float uv[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
  for (int i = 0; i < 4; ++i) {
    primitive->PrimitiveAddTriStripVertex(corners[i].x, corners[i].y, corners[i].z, colour, uv[i][0], uv[i][1]);
  }
}
