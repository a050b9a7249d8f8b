/*
 * Keeps the display placement of a colour surface as plain state: a new buffer has no depth
 * buffer, unit scale, no offset and a window covering the whole surface, and the window is stored
 * exactly as given.
 */
#include "graphics/device/GX_FrameBuffer.h"

gxFrameBuffer::gxFrameBuffer(int width, int height, int depth)
    : gxRenderSurface(width, height, depth),
      m_depthBuffer(nullptr),
      m_displayScale(1.0f, 1.0f),
      m_displayOffset(0.0f, 0.0f),
      m_displayTopLeft(0.0f, 0.0f),
      m_displayBottomRight(1.0f, 1.0f) {
  SetName("FrameBuffer");
  m_surfaceType = gxRenderSurfaceType_FrameBuffer;
}

void gxFrameBuffer::GetDisplayWindow(mlVector2D& topLeft, mlVector2D& bottomRight) const {
  topLeft = m_displayTopLeft;
  bottomRight = m_displayBottomRight;
}

void gxFrameBuffer::SetDisplayWindow(const mlVector2D& topLeft, const mlVector2D& bottomRight) {
  m_displayTopLeft = topLeft;
  m_displayBottomRight = bottomRight;
}
