// The plain render scheme: two frame buffers of the display's size rendered in turn, an optional depth buffer
// shared by both, motion blur by laying the previous frame over the new one, and the interlace filter that
// softens the lines of the field not being shown.
#pragma once
#include "graphics/device/GX_RenderScheme.h"

// Vertical jitter of odd-field frames, in pixels.
extern float g_interlaceOffset;
extern bool g_enableScanMask;
// Added to the device's motion-blur weight (the movie player changes it).
extern float g_motionBlurWeightOffset;

class gxDefaultRenderScheme : public gxRenderScheme {
 public:
  // depthDepth below 1: no depth buffer.
  gxDefaultRenderScheme(int width, int height, int colourDepth, int depthDepth);
  ~gxDefaultRenderScheme() override;

  void BeginFrame() override;
  void EndFrame() override;
  // Back: the buffer being rendered; front: the other one.
  gxFrameBuffer* GetFrameBuffer(gxFrameBufferStatus status) const override;
  gxDepthBuffer* GetDepthBuffer() const override { return m_depthBuffer; }

 private:
  gxFrameBuffer* Other() const { return m_current == m_frameBuffer1 ? m_frameBuffer0 : m_frameBuffer1; }

  gxFrameBuffer* m_frameBuffer0;
  gxFrameBuffer* m_frameBuffer1;
  gxFrameBuffer* m_current;
  gxDepthBuffer* m_depthBuffer;
};
