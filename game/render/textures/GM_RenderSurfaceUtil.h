// Writes chosen colour channels of a whole render surface with one value, leaving the other channels and the
// depth buffer alone (the static scene clears the target's alpha before it draws).
#pragma once

class gxRenderSurface;

class gmRenderSurfaceUtil {
 public:
  // `keepMask` holds alpha in bits 24-31, then red, green and blue: a set bit keeps the surface's bit, a clear
  // one takes `colour`'s. Depth test and depth write are on afterwards. A surface not rendering is begun and
  // ended around the clear.
  static void ClearSurface(gxRenderSurface* surface, unsigned int keepMask, unsigned int colour);
};
