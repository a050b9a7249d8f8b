// A render scheme of one 32-bit frame buffer that every frame draws into and the display always shows, for
// tests that read back what a frame drew.
#pragma once
#include "graphics/device/GX_FrameBuffer.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderScheme.h"

class tsSingleBufferScheme : public gxRenderScheme {
 public:
  tsSingleBufferScheme(int width, int height) {
    BeginSurfaces();
    m_frame = static_cast<gxFrameBuffer*>(CreateSurface(width, height, 32, gxRenderSurfaceType_FrameBuffer));
    EndSurfaces();
  }
  ~tsSingleBufferScheme() override { DeleteSurface(m_frame); }
  void BeginFrame() override {
    gxRenderScheme::BeginFrame();
    m_frame->BeginFrame();
  }
  void EndFrame() override {
    m_frame->EndFrame();
    gxRenderDeviceBase::GetInstance()->SetDisplayTarget(m_frame);
    gxRenderScheme::EndFrame();
  }
  gxFrameBuffer* GetFrameBuffer(gxFrameBufferStatus status) const override {
    return status == gxFrameBufferStatus_Front || status == gxFrameBufferStatus_Back ? m_frame : nullptr;
  }
  // The first GS block of the buffer.
  unsigned int Block() const { return static_cast<unsigned int>(m_frame->GetMemoryRange().start / 256); }

 private:
  gxFrameBuffer* m_frame = nullptr;
};
