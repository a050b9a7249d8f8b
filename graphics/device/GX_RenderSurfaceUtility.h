// Copies between render surfaces on the Graphics Synthesiser. The console device installs the copies; until
// one does they do nothing.
#pragma once

class gxDeviceRect;
class gxRenderSurface;

class gxRenderSurfaceUtility {
 public:
  using CopyGreenToAlphaFunction = void (*)(gxRenderSurface* from, gxRenderSurface* to);
  using CopySurfaceRectFunction = void (*)(gxRenderSurface* from, gxRenderSurface* to, const gxDeviceRect& fromRect,
                                           const gxDeviceRect& toRect);

  // The green channel of one surface into the alpha channel of another.
  static void CopyGreenToAlpha(gxRenderSurface* from, gxRenderSurface* to);
  static void SetCopyGreenToAlpha(CopyGreenToAlphaFunction function);
  // A rectangle of one surface into a rectangle of another, scaled to fit.
  static void CopySurfaceRect(gxRenderSurface* from, gxRenderSurface* to, const gxDeviceRect& fromRect,
                              const gxDeviceRect& toRect);
  static void SetCopySurfaceRect(CopySurfaceRectFunction function);
};
