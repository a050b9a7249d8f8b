/*
 * Draws the live decals as quads in one stream and drops the expired ones at the end of the list.
 * Each decal gets a mark for its whole life and, for the first quarter of it, a glow over the same
 * corners. Depth writing is off while they are drawn.
 */
#include "game/weapons/GM_MetalImpactAttachment.h"

#include "game/render/GM_RegulatedRenderStateEnvironment.h"
#include "graphics/device/GX_RenderDeviceBase.h"

gmScheduledObject* gmMetalImpactAttachment::CreationMethod() {
  return new gmMetalImpactAttachment;
}

void gmMetalImpactAttachment::Render() {
  if (GetDecalCount() == 0 || GetStateBlock() == nullptr) return;
  gmRegulatedRenderStateEnvironment* environment = gmRegulatedRenderStateEnvironment::GetInstance();
  if (environment != nullptr) environment->SetRenderOption(gmRegulatedRenderOption_DepthWrite, false);
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance())
    device->SetRenderState(gxRenderState_TextureBlend, 2);
  int lastLive = -1;
  {
    // The enclosing block ends the stream's life before depth writing is reset.
    gmPrimitiveDevicePS2_QuadStream stream(GetStateBlock(), true);
    const Decal* decals = GetDecals();
    for (int i = 0; i < GetDecalCount(); ++i) {
      const Decal& decal = decals[i];
      const float age = GetClock() - decal.birthTime;
      if (age > GetDecalLifeTime()) continue;
      const float f = age / GetDecalLifeTime();
      const std::uint32_t mark = FadedColour(decal.colour, GetAlphaScale(), f);
      stream.AddNativeColor(decal.corners[0], decal.corners[1], decal.corners[2], c_leftHalfUVArray,
                            gmConvertSpriteColorToNative(mark), mark);
      // The glow runs four times as fast as the mark: with a lifetime of 8, age 1 gives 0.5, and
      // from age 2 no glow is drawn.
      const float s = f * 4.0f < 1.0f ? f * 4.0f : 1.0f;
      if (s < 1.0f) {
        const std::uint32_t glow = FadedColour(decal.colour, GetAlphaScale(), s);
        stream.AddNativeColor(decal.corners[0], decal.corners[1], decal.corners[2], c_rightHalfUVArray,
                              gmConvertSpriteColorToNative(glow), glow);
      }
      lastLive = i;
    }
  }
  if (environment != nullptr) environment->ResetRenderOption(gmRegulatedRenderOption_DepthWrite);
  // If index 3 is the last live decal, the count becomes 4; expired ones before it stay and are
  // skipped. With none live it becomes 0.
  SetDecalCount(lastLive + 1);
}
