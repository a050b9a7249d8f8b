// A surface in video memory that the device draws to or reads from (frame, depth or texture buffer): its
// rectangle in device pixels, its place in video memory and whether a frame is being drawn to it.
#pragma once
#include "graphics/device/GX_DeviceRect.h"

class gxRenderSurface {
 public:
  gxRenderSurface(const gxDeviceRect& deviceRect, unsigned int memoryStart, unsigned int memoryEnd);
  virtual ~gxRenderSurface();

  gxDeviceRect GetDeviceRect() const { return m_deviceRect; }
  // Video memory in bytes, start first.
  unsigned int GetMemoryStart() const { return m_memoryStart; }
  unsigned int GetMemoryEnd() const { return m_memoryEnd; }
  // The surface's depth buffer, or null.
  gxRenderSurface* GetDepthBuffer() const { return m_depthBuffer; }
  void SetDepthBuffer(gxRenderSurface* depthBuffer) { m_depthBuffer = depthBuffer; }

  bool IsRendering() const { return m_rendering; }
  virtual void BeginFrame();
  virtual void EndFrame();
  // From the device rectangle to screen pixels and to texture coordinates.
  float GetPixelScale() const { return m_pixelScale; }
  float GetPixelTextureScale() const { return m_pixelTextureScale; }
  void SetPixelScales(float pixelScale, float pixelTextureScale);

 private:
  gxDeviceRect m_deviceRect;
  unsigned int m_memoryStart;
  unsigned int m_memoryEnd;
  gxRenderSurface* m_depthBuffer = nullptr;
  bool m_rendering = false;
  float m_pixelScale = 1.0f;
  float m_pixelTextureScale = 1.0f;
};
