// The console's frame buffer: its GS pages, the drawing environment that makes it the render target, the
// display environment that shows it, and a 1024 × 1024 texture view over its memory.
#pragma once
#include "graphics/device/GX_FrameBuffer.h"
#include "graphics/device/GX_GSDisplayEnvironment.h"
#include "graphics/device/GX_GSRenderEnvironment.h"
#include "graphics/device/GX_GSSurfaceInfo.h"

class gxGSMemSlot;
class gxTexturePS2;

class gxFrameBufferPS2 : public gxFrameBuffer {
 public:
  // depth 16, 24 or 32.
  gxFrameBufferPS2(int width, int height, int depth);
  ~gxFrameBufferPS2() override;

  gxTexture* GetTexture() const override;
  // Sends the render environment with the depth test of the current depth buffer, then rebuilds the
  // display environment.
  void BeginFrame() override;
  void SetDepthBuffer(gxDepthBuffer* depthBuffer) override;

  // The device copies it when this buffer becomes the display target.
  gxGSDisplayEnvironment* GetHardwareDisplayEnvironment() { return &m_displayEnvironment; }
  const gxGSRenderEnvironment& GetRenderEnvironment() const { return m_renderEnvironment; }
  const gxGSSurfaceInfo& GetSurfaceInfo() const { return m_surfaceInfo; }
  const gxGSMemSlot* GetGSMemSlot() const { return m_slot; }

 private:
  gxGSDisplayEnvironment m_displayEnvironment;
  gxGSRenderEnvironment m_renderEnvironment;
  gxGSSurfaceInfo m_surfaceInfo;
  gxTexturePS2* m_textureView;
  gxGSMemSlot* m_slot;
};
