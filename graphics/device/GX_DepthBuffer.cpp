/*
 * Marks a general render surface as a depth surface by setting its type and a default name.
 */
#include "graphics/device/GX_DepthBuffer.h"

gxDepthBuffer::gxDepthBuffer(int width, int height, int depth) : gxRenderSurface(width, height, depth) {
  SetName("DepthBuffer");
  m_surfaceType = gxRenderSurfaceType_DepthBuffer;
}
