/*
 * Keeps projected sprites in a spot list and a scorch list and draws them in two ways.
 * LoadTextures must run before sprites are created, since they join a list only at creation.
 * Render then draws one texture's list as point sprites, found through the texture map, while
 * RenderScorches draws the scorch list as quads in the scene. Both passes skip disabled sprites
 * and leave the lists unchanged.
 */
#include "game/effects/decals/GM_ProjectedSpriteManager.h"

#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/GM_PrimitiveDevicePS2_QuadStream.h"
#include "game/effects/decals/GM_OrientedDecalSet.h"
#include "game/render/renderstates/GM_GenericInterfaceReduced_RenderStateBlock.h"
#include "game/render/renderstates/GM_RegulatedRenderStateEnvironment.h"
#include "game/render/renderstates/GM_RenderStateBlockBuilder.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "graphics/device/GX_MicrocodePrimitive.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Shader_DualTransformSprite.h"

namespace gmProjectedSpriteManagerImpl {

// Additive: result = source + destination.
constexpr int c_spritePixelBlend = 4;
constexpr float c_spriteRadius = 1.0f;
constexpr float c_spriteRadiusMax = 32.0f;
// A sprite of size 2 is sent to the batcher with size 16.
constexpr float c_spriteSizeScale = 8.0f;
// The scorch squares: alpha blended, the texture modulated by the colour.
constexpr int c_pixelBlend = 2;
constexpr int c_filterMode = 1;
constexpr int c_textureBlend = 2;

// Returns null for an empty list or one with every sprite disabled, so callers can leave before
// opening a batch. The cast relies on the lists holding only gmProjectedSprite nodes; End itself
// is never cast.
const gmProjectedSprite* FirstEnabled(const gmProjectedSpriteManager::List& list) {
  for (const gmProjectedSprite_Base* node = list.Begin(); node != list.End(); node = node->GetNext()) {
    const auto* sprite = static_cast<const gmProjectedSprite*>(node);
    if (sprite->IsEnabled()) return sprite;
  }
  return nullptr;
}

}  // namespace gmProjectedSpriteManagerImpl

gmProjectedSpriteManager* gmProjectedSpriteManager::s_instance = nullptr;

gmProjectedSpriteManager::gmProjectedSpriteManager() {
  // The newest manager becomes the one GetInstance returns.
  s_instance = this;
}

gmProjectedSpriteManager::~gmProjectedSpriteManager() {
  // Freeing a sprite here would leave its owner to delete it a second time: the lists only let go of them.
  m_lists.clear();
  m_spotList.reset();
  m_scorchList.reset();
  delete m_scorchBlock;
  // A manager that has since been replaced must not clear its successor's pointer.
  if (s_instance == this) s_instance = nullptr;
}

void gmProjectedSpriteManager::LoadTextures() {
  gmTextureArchive* archive = gmTextureArchive::GetInstance();
  if (archive != nullptr) {
    m_spotTexture = archive->GetTextureInClassDir("CircleShadow", gmTextureArchive::FX);
    m_scorchTexture = archive->GetTextureInClassDir("Scorch", gmTextureArchive::FX);
  }
  // Sprites of lists made before stay with their owners, in no list.
  m_lists.clear();
  // The map holds raw pointers to these lists, so it is emptied before they are replaced. Calling
  // this again drops the earlier sprites from drawing, as nothing here adds them to the new lists.
  m_spotList = std::make_unique<List>();
  m_scorchList = std::make_unique<List>();
  // A null texture gets no entry, which agrees with GetList returning null for it.
  if (m_spotTexture != nullptr) m_lists[m_spotTexture] = m_spotList.get();
  if (m_scorchTexture != nullptr) m_lists[m_scorchTexture] = m_scorchList.get();
  gmRenderStateBlockBuilder builder;
  builder.QuickSetup(m_scorchTexture, gxMaterialDefault, gmProjectedSpriteManagerImpl::c_pixelBlend,
                     gmProjectedSpriteManagerImpl::c_filterMode, gmProjectedSpriteManagerImpl::c_textureBlend, true,
                     false);
  // On a repeated load this frees the earlier block; on the first it deletes null, which does
  // nothing.
  delete m_scorchBlock;
  m_scorchBlock = builder.Build();
}

gmProjectedSpriteManager::List* gmProjectedSpriteManager::GetList(const gxTexture* texture) const {
  if (texture == nullptr) return nullptr;
  // Looking up with find keeps an unknown texture from adding an empty entry, as operator[] would.
  const auto found = m_lists.find(texture);
  return found != m_lists.end() ? found->second : nullptr;
}

void gmProjectedSpriteManager::Render(const gxTexture* texture) const {
  using namespace gmProjectedSpriteManagerImpl;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  device->SetRenderState(gxRenderState_PixelBlend, c_spritePixelBlend);
  // The shader takes the first corner as the negated first offset: (1, 1) twice spans (-1, -1) to (1, 1).
  const mlVector3D offsets[2] = {mlVector3D(1.0f, 1.0f, 0.0f), mlVector3D(1.0f, 1.0f, 0.0f)};
  gxShader_DualTransformSprite::SetSpriteOffsets(offsets);
  gxShader_DualTransformSprite::SetSpriteRadius(c_spriteRadius);
  gxShader_DualTransformSprite::SetSpriteRadiusMax(c_spriteRadiusMax);
  auto* batcher = dynamic_cast<gxMicrocodePrimitive*>(device->GetPrimitiveRenderer());
  const List* list = GetList(texture);
  // The dynamic_cast gives null when the device's primitive renderer is of another type, and then
  // no sprites are drawn.
  if (batcher == nullptr || list == nullptr) return;
  const gmProjectedSprite* first = FirstEnabled(*list);
  if (first == nullptr) return;
  device->SetTexture(0, texture);
  batcher->PrimitiveStartSpriteSet();
  // Starting at the first enabled sprite avoids walking the disabled ones before it twice. Later
  // ones still need the test below.
  for (const gmProjectedSprite_Base* node = first; node != list->End(); node = node->GetNext()) {
    const auto* sprite = static_cast<const gmProjectedSprite*>(node);
    if (!sprite->IsEnabled()) continue;
    // A sprite at (10, 5) is drawn at (9, 4.3), after the position tweak of (-1, -0.7).
    batcher->PrimitiveAddSpriteVertex(sprite->GetGroundX() + g_positionTweak.x, sprite->GetGroundY() + g_positionTweak.y,
                                      0.0f, sprite->GetColour(), c_spriteSizeScale * sprite->GetSize());
  }
  // Nothing between start and end returns early, so each opened sprite set is closed.
  batcher->PrimitiveEndSpriteSet();
}

std::uint32_t gmProjectedSpriteManager::ScorchQuadColour(std::uint32_t spriteColour) {
  // Sprite colour 0xFF404040 gives 0x40FFFFFF: the grey level moves into alpha and the texture
  // keeps its own hue.
  return (spriteColour & 0xFFu) << 24 | 0x00FFFFFFu;
}

void gmProjectedSpriteManager::RenderScorches() const {
  const List* list = m_scorchList.get();
  if (m_scorchBlock == nullptr || list == nullptr) return;
  const gmProjectedSprite* first = gmProjectedSpriteManagerImpl::FirstEnabled(*list);
  // Leaving here comes before any state is changed, so there is nothing to restore.
  if (first == nullptr) return;
  gmRegulatedRenderStateEnvironment* environment = gmRegulatedRenderStateEnvironment::GetInstance();
  if (environment != nullptr) environment->SetRenderOption(gmRegulatedRenderOption_DepthWrite, false);
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance())
    device->SetRenderState(gxRenderState_TextureBlend, gmProjectedSpriteManagerImpl::c_textureBlend);
  {
    gmPrimitiveDevicePS2_QuadStream stream(m_scorchBlock, true);
    for (const gmProjectedSprite_Base* node = first; node != list->End(); node = node->GetNext()) {
      const auto* sprite = static_cast<const gmProjectedSprite*>(node);
      if (!sprite->IsEnabled()) continue;
      const float half = 0.5f * sprite->GetSize();
      // Unlike Render, this adds no position tweak, as the square lies at the sprite's true place
      // in the scene.
      const float x = sprite->GetGroundX(), y = sprite->GetGroundY(), z = sprite->GetGroundHeight() + c_lift;
      const std::uint32_t colour = ScorchQuadColour(sprite->GetColour());
      // Size 2 at (10, 5) on ground height 1 gives corners (9, 6), (11, 6) and (9, 4), all at z
      // 1.02.
      stream.AddNativeColor(mlVector3D(x - half, y + half, z), mlVector3D(x + half, y + half, z),
                            mlVector3D(x - half, y - half, z), gmPrimitiveDevicePS2_QuadStream::s_defaultUVArray,
                            gmConvertSpriteColorToNative(colour), colour);
    }
  }
  // The stream's scope closes first, so depth writing returns only after the squares are finished.
  if (environment != nullptr) environment->ResetRenderOption(gmRegulatedRenderOption_DepthWrite);
}
