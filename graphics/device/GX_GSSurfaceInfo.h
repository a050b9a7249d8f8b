// The GS-side description of a colour target and its depth buffer: sizes, pages, storage modes and the
// largest depth value. Filled from the surfaces by UpdateSurfaceInfo.
#pragma once

class gxRenderSurface;
class gxDepthBuffer;

struct gxGSSurfaceInfo {
  int width;
  int height;
  int depth;
  // GS page (8,192 bytes) where the colour surface starts.
  int frameBase;
  int bytesPerPixel;
  int framePSM;
  int framePages;
  int depthBase;
  int depthBytesPerPixel;
  int depthPSM;
  int depthPages;
  float depthMax;
  // Both a colour surface and a depth buffer are given.
  bool hasDepth;
};

// Sizes from the colour surface, else from the depth buffer; frameBase is left as it is. A depth other than
// 16, 24 or 32 bits is fatal.
void UpdateSurfaceInfo(gxGSSurfaceInfo* info, const gxRenderSurface* colour, const gxDepthBuffer* depth);
