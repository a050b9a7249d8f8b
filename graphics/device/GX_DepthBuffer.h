// A depth surface: a render target of its own when drawn into as colour.
#pragma once
#include "graphics/device/GX_RenderSurface.h"

class gxDepthBuffer : public gxRenderSurface {
 public:
  gxDepthBuffer(int width, int height, int depth);

  const char* GetTypeName() const override { return "DepthBuffer"; }
  gxTexture* GetTexture() const override { return nullptr; }
  void BeginFrame() override { BeginFrameAsTarget(); }
  void EndFrame() override { EndFrameAsTarget(); }
};
