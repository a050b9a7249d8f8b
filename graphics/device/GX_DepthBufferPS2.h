// The console's depth buffer: its GS pages, the drawing environment that renders into it as a colour
// target, and a 1024 × 1024 texture view over its memory.
#pragma once
#include "graphics/device/GX_DepthBuffer.h"
#include "graphics/device/GX_GSRenderEnvironment.h"

class gxGSMemSlot;
class gxTexturePS2;

class gxDepthBufferPS2 : public gxDepthBuffer {
 public:
  // depth 16, 24 or 32.
  gxDepthBufferPS2(int width, int height, int depth);
  ~gxDepthBufferPS2() override;

  gxTexture* GetTexture() const override;
  void BeginFrame() override;

  const gxGSRenderEnvironment& GetRenderEnvironment() const { return m_renderEnvironment; }
  const gxGSMemSlot* GetGSMemSlot() const { return m_slot; }

 private:
  gxGSRenderEnvironment m_renderEnvironment;
  gxTexturePS2* m_textureView;
  gxGSMemSlot* m_slot;
};
