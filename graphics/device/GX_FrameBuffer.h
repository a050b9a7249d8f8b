// A colour surface that can be shown: its depth buffer and where and how large the display shows it.
#pragma once
#include "graphics/device/GX_RenderSurface.h"

class gxFrameBuffer : public gxRenderSurface {
 public:
  gxFrameBuffer(int width, int height, int depth);

  const char* GetTypeName() const override { return "FrameBuffer"; }
  gxDepthBuffer* GetDepthBuffer() const override { return m_depthBuffer; }
  // The device's screen-space transform, then this surface as the render target.
  void BeginFrame() override { BeginFrameAsTarget(); }
  void EndFrame() override { EndFrameAsTarget(); }
  virtual void SetDepthBuffer(gxDepthBuffer* depthBuffer) { m_depthBuffer = depthBuffer; }

  const mlVector2D& GetDisplayScale() const { return m_displayScale; }
  void SetDisplayScale(const mlVector2D& scale) { m_displayScale = scale; }
  // In display pixels.
  const mlVector2D& GetDisplayOffset() const { return m_displayOffset; }
  void SetDisplayOffset(const mlVector2D& offset) { m_displayOffset = offset; }
  // Top-left and bottom-right in fractions of the surface.
  void GetDisplayWindow(mlVector2D& topLeft, mlVector2D& bottomRight) const;
  void SetDisplayWindow(const mlVector2D& topLeft, const mlVector2D& bottomRight);

 private:
  gxDepthBuffer* m_depthBuffer;
  mlVector2D m_displayScale;
  mlVector2D m_displayOffset;
  mlVector2D m_displayTopLeft;
  mlVector2D m_displayBottomRight;
};
