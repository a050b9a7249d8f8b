// Copies between render surfaces on the Graphics Synthesiser. The console device installs the copies; until
// one does they do nothing.
#pragma once

class gxDeviceRect;
class gxRenderSurface;

class gxRenderSurfaceUtility {
 public:
  using CopyGreenToAlphaFunction = void (*)(gxRenderSurface* from, gxRenderSurface* to);

  // The green channel of one surface into the alpha channel of another.
  static void CopyGreenToAlpha(gxRenderSurface* from, gxRenderSurface* to);
  static void SetCopyGreenToAlpha(CopyGreenToAlphaFunction function);
};
