// The console's texture render surface: a texture of the surface's own size over its GS pages, and the
// drawing environment that renders into it with the depth buffer in use.
#pragma once
#include "graphics/device/GX_GSRenderEnvironment.h"
#include "graphics/device/GX_GSSurfaceInfo.h"
#include "graphics/device/GX_TextureRenderSurface.h"

class gxGSMemSlot;
class gxTexturePS2;

class gxTextureRenderSurfacePS2 : public gxTextureRenderSurface {
 public:
  // depth 16, 24 or 32.
  gxTextureRenderSurfacePS2(int width, int height, int depth);
  ~gxTextureRenderSurfacePS2() override;

  gxTexture* GetTexture() const override;
  void BeginFrame() override;
  void SetDepthBuffer(gxDepthBuffer* depthBuffer) override;
  void SetRenderScheme(gxRenderScheme* scheme) override;

  const gxGSRenderEnvironment& GetRenderEnvironment() const { return m_renderEnvironment; }
  const gxGSSurfaceInfo& GetSurfaceInfo() const { return m_surfaceInfo; }

 private:
  void Rebuild();

  gxTexturePS2* m_texture;
  gxGSRenderEnvironment m_renderEnvironment;
  gxGSSurfaceInfo m_surfaceInfo;
  gxGSMemSlot* m_slot;
};
