#include "game/effects/decals/GM_ProjectedSpriteManager.h"

#include "game/effects/decals/GM_OrientedDecalSet.h"
#include "game/effects/GM_PrimitiveDevicePS2_QuadStream.h"
#include "game/effects/decals/GM_ProjectedSprite.h"
#include "game/render/renderstates/GM_GenericInterfaceReduced_RenderStateBlock.h"
#include "game/render/renderstates/GM_RegulatedRenderStateEnvironment.h"
#include "game/render/renderstates/GM_RenderStateBlockBuilder.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "graphics/device/GX_RenderDeviceBase.h"

namespace {
constexpr int c_pixelBlend = 2;
constexpr int c_filterMode = 1;
constexpr int c_textureBlend = 2;
}  // namespace

gmProjectedSpriteManager* gmProjectedSpriteManager::s_instance = nullptr;

gmProjectedSpriteManager::gmProjectedSpriteManager() {
  s_instance = this;
}

gmProjectedSpriteManager::~gmProjectedSpriteManager() {
  delete m_scorchBlock;
  if (s_instance == this) s_instance = nullptr;
}

void gmProjectedSpriteManager::LoadTextures() {
  gmTextureArchive* archive = gmTextureArchive::GetInstance();
  m_scorchTexture = archive != nullptr ? archive->GetTextureInClassDir("Scorch", gmTextureArchive::FX) : nullptr;
  gmRenderStateBlockBuilder builder;
  builder.QuickSetup(m_scorchTexture, gxMaterialDefault, c_pixelBlend, c_filterMode, c_textureBlend, true, false);
  delete m_scorchBlock;
  m_scorchBlock = builder.Build();
}

std::uint32_t gmProjectedSpriteManager::ScorchQuadColour(std::uint32_t spriteColour) {
  return (spriteColour & 0xFFu) << 24 | 0x00FFFFFFu;
}

void gmProjectedSpriteManager::RenderScorches() const {
  if (m_scorchBlock == nullptr) return;
  const gmScorchSprite* first = gmScorchSprite::First();
  while (first != nullptr && !first->IsEnabled()) first = first->Next();
  if (first == nullptr) return;
  gmRegulatedRenderStateEnvironment* environment = gmRegulatedRenderStateEnvironment::GetInstance();
  if (environment != nullptr) environment->SetRenderOption(gmRegulatedRenderOption_DepthWrite, false);
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance())
    device->SetRenderState(gxRenderState_TextureBlend, c_textureBlend);
  {
    gmPrimitiveDevicePS2_QuadStream stream(m_scorchBlock, true);
    for (const gmScorchSprite* sprite = first; sprite != nullptr; sprite = sprite->Next()) {
      if (!sprite->IsEnabled()) continue;
      const float half = 0.5f * sprite->GetSize();
      const float x = sprite->GetGroundX(), y = sprite->GetGroundY(), z = sprite->GetGroundHeight() + c_lift;
      const std::uint32_t colour = ScorchQuadColour(sprite->GetColour());
      stream.AddNativeColor(mlVector3D(x - half, y + half, z), mlVector3D(x + half, y + half, z),
                            mlVector3D(x - half, y - half, z), gmPrimitiveDevicePS2_QuadStream::s_defaultUVArray,
                            gmConvertSpriteColorToNative(colour), colour);
    }
  }
  if (environment != nullptr) environment->ResetRenderOption(gmRegulatedRenderOption_DepthWrite);
}
