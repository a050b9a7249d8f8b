/*
 * Draws particles whose size and colour follow from their age alone, so the colour stored in each
 * record is not used here. The drawing loop takes each live particle's age, scales the size
 * linearly with it and asks GetKeyColour for a blend of the two neighbouring colour keys.
 */
#include "game/effects/particles/GM_ParticleManager_Dilate.h"

#include "graphics/device/GX_MicrocodePrimitive.h"

namespace {

// With these defaults a particle starts at size 0.2 and approaches 0.2 + 0.8 = 1.0 at the end of
// its life.
constexpr float c_defaultStartSize = 0.2f;
constexpr float c_defaultSizeGrowth = 0.8f;
constexpr float c_defaultKeyTimes[gmParticleManager_Dilate::c_keyTimeCount] = {0.25f, 0.5f, 0.7f};
constexpr unsigned int c_opaqueWhite = 0xFFFFFFFFu;

}  // namespace

gmParticleManager_Dilate::gmParticleManager_Dilate()
    : m_startSize(c_defaultStartSize),
      m_sizeGrowth(c_defaultSizeGrowth),
      m_colourKeys{c_opaqueWhite, c_opaqueWhite, c_opaqueWhite, c_opaqueWhite, c_opaqueWhite},
      m_keyTimes{c_defaultKeyTimes[0], c_defaultKeyTimes[1], c_defaultKeyTimes[2]} {}

gmParticleManager_Dilate::~gmParticleManager_Dilate() = default;

// The key times must ascend between 0 and 1. With the defaults, age 0.6 falls between 0.5 and 0.7,
// so keys 2 and 3 are mixed about half and half. Equal neighbouring times make an empty segment,
// which is never entered and so never divides by zero.
unsigned int gmParticleManager_Dilate::GetKeyColour(float age) const {
  const float t1 = m_keyTimes[0];
  const float t2 = m_keyTimes[1];
  const float t3 = m_keyTimes[2];
  if (age >= 0.0f && age < t1)
    return gmParticleManager_PackedColorInterpolate(age / t1, m_colourKeys[0], m_colourKeys[1]);
  if (age >= t1 && age < t2) {
    return gmParticleManager_PackedColorInterpolate((age - t1) / (t2 - t1), m_colourKeys[1], m_colourKeys[2]);
  }
  if (age >= t2 && age < t3) {
    return gmParticleManager_PackedColorInterpolate((age - t2) / (t3 - t2), m_colourKeys[2], m_colourKeys[3]);
  }
  if (age >= t3 && age < 1.0f) {
    return gmParticleManager_PackedColorInterpolate((age - t3) / (1.0f - t3), m_colourKeys[3], m_colourKeys[4]);
  }
  return c_opaqueWhite;
}

void gmParticleManager_Dilate::RenderLoop(gxRenderDevicePrimitive* primitive) {
  auto* sprites = dynamic_cast<gxMicrocodePrimitive*>(primitive);
  if (sprites == nullptr) return;
  ForEachLive([this, sprites](gmParticleBase& particle) {
    sprites->PrimitiveAddSpriteVertex(particle.x, particle.y, particle.z, GetKeyColour(particle.age),
                                      m_startSize + particle.age * m_sizeGrowth);
  });
}
