// A render scheme with nothing but a depth buffer, for tests of what surfaces and passes take from the
// current scheme.
#pragma once
#include "graphics/device/GX_RenderScheme.h"

class tsDepthScheme : public gxRenderScheme {
 public:
  explicit tsDepthScheme(gxDepthBuffer* depthBuffer = nullptr) : m_depthBuffer(depthBuffer) {}
  gxDepthBuffer* GetDepthBuffer() const override { return m_depthBuffer; }

 private:
  gxDepthBuffer* m_depthBuffer;
};
