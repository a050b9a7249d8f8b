/*
 * Collects drawing settings and turns them into render-state blocks on request. QuickSetup
 * replaces the whole set at once, and Build hands it to a new block, leaving the builder unchanged
 * for the next call.
 */
#include "game/render/renderstates/GM_RenderStateBlockBuilder.h"

#include "game/render/renderstates/GM_GenericInterfaceReduced_RenderStateBlock.h"

gmRenderStateBlockBuilder::gmRenderStateBlockBuilder() {
  m_material.ambient = gxColor(0.0f, 0.0f, 0.0f, 1.0f);
  m_material.diffuse = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  m_material.specular = gxColor(0.0f, 0.0f, 0.0f, 1.0f);
  m_material.specularPower = 0.0f;
}

void gmRenderStateBlockBuilder::QuickSetup(const gxTexture* texture, const gxMaterial& material, int pixelBlend,
                                           int filterMode, int textureBlend, bool depthTest, bool depthWrite) {
  // Only the pointer is kept, so the texture must still exist when Build passes it on.
  m_texture = texture;
  m_material = material;
  m_pixelBlend = pixelBlend;
  m_filterMode = filterMode;
  m_textureBlend = textureBlend;
  m_depthTest = depthTest;
  m_depthWrite = depthWrite;
}

gmGenericInterfaceReduced_RenderStateBlock* gmRenderStateBlockBuilder::Build() const {
  auto* block = new gmGenericInterfaceReduced_RenderStateBlock;
  block->Initialise(m_texture, m_material, m_pixelBlend, m_filterMode, m_textureBlend, m_depthTest, m_depthWrite);
  return block;
}
