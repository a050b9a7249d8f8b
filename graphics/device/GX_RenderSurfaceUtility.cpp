/*
 * Forwards each copy through a function pointer held at file scope, so one installed function
 * serves all callers and a later Set call replaces it.
 */
#include "graphics/device/GX_RenderSurfaceUtility.h"

namespace {

gxRenderSurfaceUtility::CopyGreenToAlphaFunction s_copyGreenToAlpha = nullptr;
gxRenderSurfaceUtility::CopySurfaceRectFunction s_copySurfaceRect = nullptr;

}  // namespace

void gxRenderSurfaceUtility::CopyGreenToAlpha(gxRenderSurface* from, gxRenderSurface* to) {
  if (s_copyGreenToAlpha) s_copyGreenToAlpha(from, to);
}

// Passing null removes the installed copy, and calls then do nothing again.
void gxRenderSurfaceUtility::SetCopyGreenToAlpha(CopyGreenToAlphaFunction function) {
  s_copyGreenToAlpha = function;
}

void gxRenderSurfaceUtility::CopySurfaceRect(gxRenderSurface* from, gxRenderSurface* to, const gxDeviceRect& fromRect,
                                             const gxDeviceRect& toRect) {
  if (s_copySurfaceRect) s_copySurfaceRect(from, to, fromRect, toRect);
}

void gxRenderSurfaceUtility::SetCopySurfaceRect(CopySurfaceRectFunction function) {
  s_copySurfaceRect = function;
}
