// How the device lays out a frame's surfaces; what the scene graph asks of it is its depth buffer.
#pragma once

class gxRenderSurface;

class gxRenderScheme {
 public:
  explicit gxRenderScheme(gxRenderSurface* depthBuffer = nullptr) : m_depthBuffer(depthBuffer) {}
  virtual ~gxRenderScheme();

  // Null when the scheme has none.
  virtual gxRenderSurface* GetDepthBuffer() const { return m_depthBuffer; }

 private:
  gxRenderSurface* m_depthBuffer;
};
