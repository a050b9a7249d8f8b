// The reduced render-state block: texture, pixel blend, texture filter, depth test and depth write, applied
// before the game's own primitive, strip, ribbon and effect drawing.
#pragma once
#include <cstdint>

class gxMaterial;
class gxTexture;

extern std::uint32_t g_gmRenderStateBlockApplyCount;

class gmGenericInterfaceReduced_RenderStateBlock {
 public:
  gmGenericInterfaceReduced_RenderStateBlock() = default;

  // Keeps the texture, the pixel-blend mode, the filter mode (0 nearest, else bilinear) and the two switches;
  // the material and texture blend are not kept.
  void Initialise(const gxTexture* texture, const gxMaterial& material, int pixelBlend, int filterMode,
                  int textureBlend, bool depthTest, bool depthWrite);
  // Each value is first set to something else, then to the wanted one; depth test and write go through the
  // regulated environment while its current entry is regulated.
  void Apply() const;

  const gxTexture* GetTexture() const { return m_texture; }
  int GetPixelBlend() const { return m_pixelBlend; }
  int GetFilterMode() const { return m_filterMode; }
  bool GetDepthTest() const { return m_depthTest; }
  bool GetDepthWrite() const { return m_depthWrite; }

 private:
  const gxTexture* m_texture = nullptr;
  int m_pixelBlend = 0;
  bool m_depthTest = true;
  bool m_depthWrite = true;
  // Bilinear, the device's default, until a block asks otherwise.
  int m_filterMode = 1;
};
