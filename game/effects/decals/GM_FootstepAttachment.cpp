#include "game/effects/decals/GM_FootstepAttachment.h"

#include "game/render/renderstates/GM_GenericInterfaceReduced_RenderStateBlock.h"
#include "game/render/renderstates/GM_RenderStateBlockBuilder.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "graphics/device/GX_Material.h"

#include <cmath>

namespace gmFootstepAttachmentImpl {
constexpr int c_pixelBlend = 2;    // source-alpha blending
constexpr int c_filterMode = 1;    // bilinear
constexpr int c_textureBlend = 2;  // the texture modulated by the colour
}  // namespace gmFootstepAttachmentImpl

gmFootstepAttachment::gmFootstepAttachment(int capacity) : gmOrientedDecalSet(capacity) {
  SetDecalLifeTime(c_footstepLifeTime);
}

void gmFootstepAttachment::AddFootstep(const mlVector3D& position, const mlVector3D& forward, const mlVector3D& normal,
                                       float size, std::uint32_t colour) {
  mlVector3D side = mlVectorCross(forward, normal);
  // A forward along the normal gives no side: any direction in the plane does for a square mark (an impact
  // marks a floor with a forward straight down).
  if (side.MagnitudeSquared() < 1e-8f) side = mlVectorCross(mlVectorX, normal);
  if (side.MagnitudeSquared() < 1e-8f) side = mlVectorCross(mlVectorY, normal);
  // No plane at all (a zero normal): normalising would fill the decal with NaNs.
  if (side.MagnitudeSquared() < 1e-8f) return;
  side = side * (1.0f / std::sqrt(side.MagnitudeSquared()));
  mlVector3D along = mlVectorCross(normal, side);
  along = along * (1.0f / std::sqrt(along.MagnitudeSquared()));
  AddDecal(Decal{position, side * size, along * size, GetTime(), colour});
}

gmGenericInterfaceReduced_RenderStateBlock* gmFootstepAttachment::BuildStateBlock(const char* texture) {
  gmTextureArchive* archive = gmTextureArchive::GetInstance();
  const gxTexture* found = archive != nullptr ? archive->GetTextureInClassDir(texture, gmTextureArchive::FX) : nullptr;
  gmRenderStateBlockBuilder builder;
  builder.QuickSetup(found, gxMaterialDefault, gmFootstepAttachmentImpl::c_pixelBlend,
                     gmFootstepAttachmentImpl::c_filterMode, gmFootstepAttachmentImpl::c_textureBlend, true, false);
  return builder.Build();
}
