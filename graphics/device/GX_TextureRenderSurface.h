// A colour surface drawn to be sampled later. It may be drawn in the middle of another surface's frame: the
// outer render target ends while it draws and begins again after. Its depth buffer is its own or, with a
// render scheme set, the scheme's.
#pragma once
#include "graphics/device/GX_RenderSurface.h"

class gxRenderScheme;

class gxTextureRenderSurface : public gxRenderSurface {
 public:
  gxTextureRenderSurface(int width, int height, int depth);

  const char* GetTypeName() const override { return "TextureRenderSurface"; }
  gxTexture* GetTexture() const override { return nullptr; }
  gxDepthBuffer* GetDepthBuffer() const override;
  void BeginFrame() override;
  void EndFrame() override;
  // Each clears the other.
  virtual void SetDepthBuffer(gxDepthBuffer* depthBuffer);
  virtual void SetRenderScheme(gxRenderScheme* scheme);
  gxRenderScheme* GetRenderScheme() const { return m_renderScheme; }

 private:
  gxDepthBuffer* m_depthBuffer;
  gxRenderSurface* m_previousRenderTarget;
  gxRenderScheme* m_renderScheme;
};
