// Builds reduced render-state blocks from a full set of drawing settings (of which the block keeps the
// texture, the pixel blend, the texture filter and the depth switches).
#pragma once
#include "graphics/device/GX_Material.h"

class gmGenericInterfaceReduced_RenderStateBlock;
class gxTexture;

class gmRenderStateBlockBuilder {
 public:
  gmRenderStateBlockBuilder();

  void QuickSetup(const gxTexture* texture, const gxMaterial& material, int pixelBlend, int filterMode,
                  int textureBlend, bool depthTest, bool depthWrite);
  // A new block (the caller owns it).
  gmGenericInterfaceReduced_RenderStateBlock* Build() const;

  const gxMaterial& GetMaterial() const { return m_material; }
  int GetFilterMode() const { return m_filterMode; }
  int GetTextureBlend() const { return m_textureBlend; }

 private:
  const gxTexture* m_texture = nullptr;
  gxMaterial m_material;
  int m_pixelBlend = 0;
  int m_filterMode = 1;
  int m_textureBlend = 0;
  bool m_depthTest = true;
  bool m_depthWrite = true;
};
