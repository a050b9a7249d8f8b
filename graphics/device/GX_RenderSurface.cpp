#include "graphics/device/GX_RenderSurface.h"

gxRenderSurface::gxRenderSurface(const gxDeviceRect& deviceRect, unsigned int memoryStart, unsigned int memoryEnd)
    : m_deviceRect(deviceRect), m_memoryStart(memoryStart), m_memoryEnd(memoryEnd) {}

gxRenderSurface::~gxRenderSurface() = default;

void gxRenderSurface::BeginFrame() {
  m_rendering = true;
}

void gxRenderSurface::EndFrame() {
  m_rendering = false;
}

void gxRenderSurface::SetPixelScales(float pixelScale, float pixelTextureScale) {
  m_pixelScale = pixelScale;
  m_pixelTextureScale = pixelTextureScale;
}
