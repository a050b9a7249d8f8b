#include "graphics/device/GX_RenderSurfaceUtility.h"

namespace {

gxRenderSurfaceUtility::CopyGreenToAlphaFunction s_copyGreenToAlpha = nullptr;

}  // namespace

void gxRenderSurfaceUtility::CopyGreenToAlpha(gxRenderSurface* from, gxRenderSurface* to) {
  if (s_copyGreenToAlpha) s_copyGreenToAlpha(from, to);
}

void gxRenderSurfaceUtility::SetCopyGreenToAlpha(CopyGreenToAlphaFunction function) {
  s_copyGreenToAlpha = function;
}
