/*
 * Draws the metal impact marks in two layers, a lasting mark and a short glow over it, and creates
 * the set for the scheduled-object archive. Render also trims expired marks off the end of the
 * set.
 */
#include "game/weapons/impacts/GM_MetalImpactAttachment.h"

#include "game/render/renderstates/GM_RegulatedRenderStateEnvironment.h"
#include "graphics/device/GX_RenderDeviceBase.h"

gmScheduledObject* gmMetalImpactAttachment::CreationMethod() {
  return new gmMetalImpactAttachment;
}

void gmMetalImpactAttachment::Render() {
  if (GetUsedCount() == 0) return;
  gmRegulatedRenderStateEnvironment* environment = gmRegulatedRenderStateEnvironment::GetInstance();
  if (environment != nullptr) environment->SetRenderOption(gmRegulatedRenderOption_DepthWrite, false);
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance())
    device->SetRenderState(gxRenderState_TextureBlend, 2);
  int lastDrawn = -1;
  {
    // The enclosing block ends the stream's life before depth writing is reset below.
    gmPrimitiveDevicePS2_QuadStream stream(GetStateBlock(), true);
    const Decal* decals = GetDecals();
    for (int i = 0; i < GetUsedCount(); ++i) {
      const Decal& decal = decals[i];
      const float age = GetTime() - decal.birthTime;
      if (age > GetDecalLifeTime()) continue;
      mlVector3D p0, p1, p2;
      Corners(decal, p0, p1, p2);
      const std::uint32_t mark = FadedColour(decal.colour, Fade(age));
      stream.AddNativeColor(p0, p1, p2, c_leftHalfUVArray, gmConvertSpriteColorToNative(mark), mark);
      // The glow fades over the first quarter of the life.
      const float glowAge = 4.0f * age;
      // With a life of 10 seconds the glow ends at 2.5: a mark 1 second old is drawn with Fade(1),
      // its glow with Fade(4).
      if (glowAge < GetDecalLifeTime()) {
        const std::uint32_t glow = FadedColour(decal.colour, Fade(glowAge));
        stream.AddNativeColor(p0, p1, p2, c_rightHalfUVArray, gmConvertSpriteColorToNative(glow), glow);
      }
      lastDrawn = i;
    }
  }
  if (environment != nullptr) environment->ResetRenderOption(gmRegulatedRenderOption_DepthWrite);
  // Drops expired marks behind the last one drawn: if 3 and 4 of five have expired, three remain.
  // Expired marks further forward keep their places.
  SetUsedCount(lastDrawn + 1);
}
