/*
 * Ages, fades and draws a batch of ground marks from one clock. AddDecal stores marks by slot,
 * Update moves the clock, and Render works out each mark's age, draws the live ones and trims the
 * used count. Birth times must come from this set's own clock, or ages and fades go wrong.
 */
#include "game/effects/decals/GM_OrientedDecalSet.h"

#include "foundation/maths/ML_RandomGeneratorRange.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/util/UT_Localisation.h"
#include "game/effects/GM_PrimitiveDevicePS2_QuadStream.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/render/renderstates/GM_RegulatedRenderStateEnvironment.h"
#include "graphics/device/GX_RenderDeviceBase.h"

#include <algorithm>

namespace gmOrientedDecalSetImpl {
// A uniform number in [0, 1] from the game's shared generator.
float Draw() {
  return static_cast<float>(StepRandomSeed() >> 16) * mlRandomGeneratorRange::s_reciprocalMax;
}
// The device's texture-blend state while decals draw: the texture modulated by the decal's colour.
constexpr int c_textureBlend = 2;
}  // namespace gmOrientedDecalSetImpl

// The floor of 2 keeps AddDecal's wrap in range: with one slot, 0 + 2 - 1 would give index 1.
// Slots are filled up front, so AddDecal assigns by index and the vector never grows.
gmOrientedDecalSet::gmOrientedDecalSet(int capacity)
    : m_decals(static_cast<std::size_t>(capacity < 2 ? 2 : capacity),
               Decal{mlVector3DZero, mlVector3DZero, mlVector3DZero, 0.0f, 0xFFFFFFFFu}),
      m_capacity(capacity < 2 ? 2 : capacity) {}

void gmOrientedDecalSet::Update() {
  m_clock += utLocalisation::GetTimeStep();
}

void gmOrientedDecalSet::AddDecal(const Decal& decal) {
  int slot;
  if (m_usedCount < m_capacity) {
    slot = m_usedCount++;
  } else {
    // Both draws step the shared generator, also when their outcome is certain.
    if (gmOrientedDecalSetImpl::Draw() > m_replaceChance) return;
    // With the default chances the step is 2 unless the draw is exactly 0. With 30 slots and the
    // last at 29, 31 wraps to 1.
    slot = m_lastIndex + (gmOrientedDecalSetImpl::Draw() <= m_nearStepChance ? 1 : 2);
    if (slot >= m_capacity) slot -= m_capacity;
  }
  m_decals[static_cast<std::size_t>(slot)] = decal;
  m_lastIndex = slot;
}

std::uint32_t gmOrientedDecalSet::FadedColour(std::uint32_t colour, float fade) {
  const float alpha = static_cast<float>(colour >> 24) * fade;
  // A negative float has no defined conversion to unsigned, so it becomes 0, as does a NaN. Colour
  // 0x80FFFFFF at fade 0.5 gives 0x40FFFFFF.
  const std::uint32_t byte = alpha > 0.0f ? static_cast<std::uint32_t>(alpha) & 0xFFu : 0u;
  return (colour & 0x00FFFFFFu) | byte << 24;
}

float gmOrientedDecalSet::Fade(float age) const {
  // Half way through a 10 second life t is 0.5 and the fade 0.75, so most of the dimming comes
  // late.
  const float t = age / m_decalLifeTime;
  return m_intensity * (1.0f - t * t);
}

void gmOrientedDecalSet::Corners(const Decal& decal, mlVector3D& p0, mlVector3D& p1, mlVector3D& p2) {
  // The first edge, p0 to p1, is twice firstAxis; p0 to p2 is minus twice secondAxis.
  p0 = decal.position + decal.secondAxis - decal.firstAxis;
  p1 = decal.position + decal.secondAxis + decal.firstAxis;
  p2 = decal.position - decal.secondAxis - decal.firstAxis;
}

void gmOrientedDecalSet::Render() {
  if (m_usedCount == 0) return;
  gmRegulatedRenderStateEnvironment* environment = gmRegulatedRenderStateEnvironment::GetInstance();
  if (environment != nullptr) environment->SetRenderOption(gmRegulatedRenderOption_DepthWrite, false);
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance())
    device->SetRenderState(gxRenderState_TextureBlend, gmOrientedDecalSetImpl::c_textureBlend);
  int lastDrawn = -1;
  {
    gmPrimitiveDevicePS2_QuadStream stream(m_stateBlock, true);
    for (int i = 0; i < m_usedCount; ++i) {
      const Decal& decal = m_decals[static_cast<std::size_t>(i)];
      const float age = m_clock - decal.birthTime;
      if (age > m_decalLifeTime) continue;
      const std::uint32_t colour = FadedColour(decal.colour, Fade(age));
      mlVector3D p0, p1, p2;
      Corners(decal, p0, p1, p2);
      stream.AddNativeColor(p0, p1, p2, gmPrimitiveDevicePS2_QuadStream::s_defaultUVArray,
                            gmConvertSpriteColorToNative(colour), colour);
      lastDrawn = i;
    }
  }
  // The inner scope has destroyed the stream by now, so the option is reset only after its work
  // ends.
  if (environment != nullptr) environment->ResetRenderOption(gmRegulatedRenderOption_DepthWrite);
  if (lastDrawn < 0) {
    // The newest mark laid is the last to go.
    float newest = m_decals[0].birthTime;
    for (int i = 1; i < m_usedCount; ++i) newest = std::max(newest, m_decals[static_cast<std::size_t>(i)].birthTime);
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmOrientedDecalSet: the last of its marks (a life of %.2f s) faded at %.2f s, %.2f s after it was laid\n",
        static_cast<double>(m_decalLifeTime), static_cast<double>(m_clock), static_cast<double>(m_clock - newest)));
  }
  // Only expired slots at the tail are freed; one below a live mark still counts. At 0 the next
  // Render returns early, so the message is not repeated.
  m_usedCount = lastDrawn + 1;
}
