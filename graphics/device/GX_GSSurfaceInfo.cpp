/*
 * Derives the GS description of a render target from its surfaces: the bit depth selects the
 * storage modes, and the size gives the pages. The colour surface leads and the depth buffer fills
 * in the rest. The caller sets the colour base page itself once memory has been allocated.
 */
#include "graphics/device/GX_GSSurfaceInfo.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_DepthBuffer.h"
#include "graphics/device/GX_RenderSurface.h"

namespace {

// Storage modes by bit depth: colour target, then depth buffer (also as a colour target).
struct SurfaceMode {
  int bits;
  int colourPSM;
  int depthPSM;
  // As a float, the 32-bit maximum of 4294967295 rounds up to 4294967296, the value in the table.
  float depthMax;
};
constexpr SurfaceMode kSurfaceModes[] = {
    {16, 0x0A, 0x3A, 65535.0f},
    {24, 0x01, 0x31, 16777215.0f},
    {32, 0x00, 0x30, 4294967296.0f},
};
constexpr int kInfoPageBytes = 8192;
constexpr int kInfoPageWidth = 64;

const SurfaceMode& ModeOf(int bits) {
  for (const SurfaceMode& mode : kSurfaceModes) {
    if (mode.bits == bits) return mode;
  }
  qorPlatformOutputDebugString(
      qorInternal::FormatDebugString("UpdateSurfaceInfo: a surface of %d bits is not 16, 24 or 32\n", bits));
  qorFatalErrorMinimal();
}

// Both directions round up to whole pages. At four bytes a page is 64 × 32 pixels, so 640 × 450
// takes 10 * 15 = 150 pages.
int Pages(int width, int height, int bytesPerPixel) {
  const int pageHeight = kInfoPageBytes / (kInfoPageWidth * bytesPerPixel);
  return ((width + kInfoPageWidth - 1) / kInfoPageWidth) * ((height + pageHeight - 1) / pageHeight);
}

}  // namespace

void UpdateSurfaceInfo(gxGSSurfaceInfo* info, const gxRenderSurface* colour, const gxDepthBuffer* depth) {
  // At least one of the two surfaces must be given.
  const gxRenderSurface* sized = colour ? colour : depth;
  info->width = sized->GetWidth();
  info->height = sized->GetHeight();
  info->depth = sized->GetBitsPerPixel();
  const SurfaceMode& mode = ModeOf(info->depth);
  info->framePSM = colour ? mode.colourPSM : mode.depthPSM;
  // A 24-bit pixel still occupies a 32-bit word.
  info->bytesPerPixel = info->depth == 16 ? 2 : 4;
  if (depth) {
    const SurfaceMode& depthMode = ModeOf(depth->GetBitsPerPixel());
    info->hasDepth = colour != nullptr;
    info->depthPSM = depthMode.depthPSM;
    info->depthBytesPerPixel = depthMode.bits == 16 ? 2 : 4;
    info->depthMax = depthMode.depthMax;
    info->depthBase = depth->GetMemoryRange().start / kInfoPageBytes;
    info->depthPages = 0;
  } else {
    info->hasDepth = false;
    info->depthBase = info->depthBytesPerPixel = info->depthPSM = info->depthPages = 0;
    info->depthMax = 0.0f;
  }
  info->framePages = Pages(info->width, info->height, info->bytesPerPixel);
  // Uses the colour surface's size when there is one, with the depth buffer's own pixel size.
  if (depth) info->depthPages = Pages(info->width, info->height, info->depthBytesPerPixel);
}
