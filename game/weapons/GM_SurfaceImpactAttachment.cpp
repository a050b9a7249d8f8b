/*
 * Builds a footprint decal set that draws through a render-state block of its own. The constructor
 * looks the texture up, builds a block around it and lends the block to the base class, while this
 * object stays its owner. The destructor therefore has to undo the loan before it frees the block.
 */
#include "game/weapons/GM_SurfaceImpactAttachment.h"

#include "game/render/GM_GenericInterfaceReduced_RenderStateBlock.h"
#include "game/render/GM_RenderStateBlockBuilder.h"
#include "game/render/GM_TextureArchive.h"
#include "graphics/device/GX_Material.h"

const gmPrimitiveDevicePS2_QuadStream::UV gmSurfaceImpactAttachment::c_leftHalfUVArray[4] = {
    {0.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 1.0f}, {0.5f, 1.0f}};
const gmPrimitiveDevicePS2_QuadStream::UV gmSurfaceImpactAttachment::c_rightHalfUVArray[4] = {
    {0.5f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 1.0f}};

namespace {
// Alpha blending, bilinear filtering, the texture modulated by the mark's colour, depth tested but not written.
constexpr int c_pixelBlend = 2;
constexpr int c_filterMode = 1;
constexpr int c_textureBlend = 2;
}  // namespace

gmSurfaceImpactAttachment::gmSurfaceImpactAttachment(CreationMethod method, const char* name, const char* texture)
    : gmFootstepAttachment(method, name, c_capacity), m_textureName(texture) {
  SetDecalLifeTime(c_lifeTime);
  gmTextureArchive* archive = gmTextureArchive::GetInstance();
  // With no archive running the texture stays null, and the block is still built with it.
  const gxTexture* found = archive != nullptr ? archive->GetTextureInClassDir(texture, gmTextureArchive::FX) : nullptr;
  gmRenderStateBlockBuilder builder;
  builder.QuickSetup(found, gxMaterialDefault, c_pixelBlend, c_filterMode, c_textureBlend, true, false);
  m_block = builder.Build();
  SetStateBlock(m_block);
}

gmSurfaceImpactAttachment::~gmSurfaceImpactAttachment() {
  // The base destructor runs after this body, so it must not be left holding a deleted block.
  SetStateBlock(nullptr);
  delete m_block;
}
