/*
 * Keeps decals in a ring of slots and draws those still within their lifetime as one stream of
 * quads. AddDecal stamps a decal with the clock that Update advances, and Render measures ages on
 * that same clock. Render also cuts the count back to just past the last live slot, and once that
 * reaches zero AddDecal starts again at slot 0.
 */
#include "game/effects/GM_OrientedDecalSet.h"

#include "game/render/GM_RegulatedRenderStateEnvironment.h"
#include "graphics/device/GX_RenderDeviceBase.h"

#include <cmath>

const gmPrimitiveDevicePS2_QuadStream::UV gmOrientedDecalSet::c_wholeUVArray[4] = {
    {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};

// At least one slot is kept whatever the capacity asked for, because AddDecal takes the slot
// number modulo the capacity.
gmOrientedDecalSet::gmOrientedDecalSet(CreationMethod method, int capacity)
    : gmScheduledObject(method), m_decals(static_cast<std::size_t>(capacity > 0 ? capacity : 1)) {}

std::uint32_t gmOrientedDecalSet::FadedColour(std::uint32_t colour, float alphaScale, float x) {
  // With alpha 128, scale 1 and x = 0.5 this is 128 * 0.75 = 96. A negative result becomes 0
  // below.
  const float alpha = static_cast<float>(colour >> 24) * alphaScale * (1.0f - x * x);
  const std::uint32_t byte = alpha > 0.0f ? static_cast<std::uint32_t>(alpha) & 0xFFu : 0u;
  return (colour & 0x00FFFFFFu) | byte << 24;
}

void gmOrientedDecalSet::AddDecal(const mlVector3D& position, const mlVector3D& forward, const mlVector3D& up,
                                  float size, std::uint32_t colour) {
  mlVector3D across = mlVectorCross(forward, up);
  if (across.MagnitudeSquared() < 1e-8f) {
    // The forward direction gives no side on this plane: any will do for a square.
    across = mlVectorCross(mlVectorX, up);
    if (across.MagnitudeSquared() < 1e-8f) across = mlVectorCross(mlVectorY, up);
    // No plane at all: nothing to lay.
    if (across.MagnitudeSquared() < 1e-8f) return;
  }
  across = across * (1.0f / std::sqrt(across.MagnitudeSquared()));
  mlVector3D along = mlVectorCross(up, across);
  along = along * (1.0f / std::sqrt(along.MagnitudeSquared()));
  const float half = 0.5f * size;
  if (m_decalCount == 0) m_next = 0;
  const int slot = m_next;
  // When the ring wraps, the slot written longest ago is reused, even if its decal is still
  // showing.
  m_next = (m_next + 1) % GetCapacity();
  Decal& decal = m_decals[static_cast<std::size_t>(slot)];
  // The corner left out, position - along * half + across * half, equals corners[1] + corners[2] -
  // corners[0], which is how the stream completes the quad.
  decal.corners[0] = position + along * half - across * half;
  decal.corners[1] = position + along * half + across * half;
  decal.corners[2] = position - along * half - across * half;
  decal.birthTime = m_clock;
  decal.colour = colour;
  if (slot + 1 > m_decalCount) m_decalCount = slot + 1;
}

void gmOrientedDecalSet::Render() {
  if (m_decalCount == 0 || m_stateBlock == nullptr) return;
  gmRegulatedRenderStateEnvironment* environment = gmRegulatedRenderStateEnvironment::GetInstance();
  if (environment != nullptr) environment->SetRenderOption(gmRegulatedRenderOption_DepthWrite, false);
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance())
    device->SetRenderState(gxRenderState_TextureBlend, 2);
  int lastLive = -1;
  {
    // The inner scope closes the stream, and so draws the quads, before depth writes are reset.
    gmPrimitiveDevicePS2_QuadStream stream(m_stateBlock, true);
    for (int i = 0; i < m_decalCount; ++i) {
      const Decal& decal = m_decals[static_cast<std::size_t>(i)];
      const float age = m_clock - decal.birthTime;
      // An expired decal between live ones stays in its slot and is skipped; only a run of expired
      // slots at the end leaves the count.
      if (age > m_lifeTime) continue;
      const float f = age / m_lifeTime;
      const std::uint32_t colour = FadedColour(decal.colour, m_alphaScale, f);
      stream.AddNativeColor(decal.corners[0], decal.corners[1], decal.corners[2], c_wholeUVArray,
                            gmConvertSpriteColorToNative(colour), colour);
      lastLive = i;
    }
  }
  if (environment != nullptr) environment->ResetRenderOption(gmRegulatedRenderOption_DepthWrite);
  m_decalCount = lastLive + 1;
}
