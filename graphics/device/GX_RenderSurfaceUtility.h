// Operations that draw one render surface into another on the GS: copies, weighted blends, resampling at
// half, equal or double size with sub-pixel shifts, a three-tap convolution, warps through a coordinate
// transform, a green-to-alpha channel copy and an 8-bit palettised view of a surface.
#pragma once
#include "foundation/maths/ML_Vector2D.h"

class gxDeviceRect;
class gxGSMemSlot;
class gxRenderSurface;
class gxRenderSurfaceTransform;
class gxTexturePS2;
enum gxPixelBlendMode : int;

// A sub-pixel shift of the source: 0 none, 1 +1 pixel, 2 -1 pixel, 3 +0.5 pixel, 4 -0.5 pixel.
enum gxRenderSurfaceSamplingFilter : int {
  gxRenderSurfaceSamplingFilter_None = 0,
  gxRenderSurfaceSamplingFilter_PlusOne = 1,
  gxRenderSurfaceSamplingFilter_MinusOne = 2,
  gxRenderSurfaceSamplingFilter_PlusHalf = 3,
  gxRenderSurfaceSamplingFilter_MinusHalf = 4,
};
// The destination's size against the source rectangle: 0 half, 1 same, 2 double.
enum gxRenderSurfaceSamplingScale : int {
  gxRenderSurfaceSamplingScale_Half = 0,
  gxRenderSurfaceSamplingScale_Same = 1,
  gxRenderSurfaceSamplingScale_Double = 2,
};

// While set, resampling uses (g_offsetX, g_offsetY) as its shift and blends with weight g_resampleAlpha.
extern bool g_forceResampleOffset;
extern float g_offsetX;
extern float g_offsetY;
extern float g_resampleAlpha;
// Added to every horizontal resample shift.
extern float g_newFilterOffsetX;
extern float g_hackResampleSurfaceOffsetX;
extern bool g_hackForceBilinear;
// Polar warps: a strip never spans the seam of the source image.
extern bool g_hackFixPolarWrapU;
extern bool g_hackFixPolarWrapV;
// Set while a resample or warp runs: the device leaves its 3-D pipeline state alone.
extern bool g_gxInternal_disable3DPipelineChanges;
extern bool g_gxHackEnableBlendSurfaceRectVerticalStripOptimisation;

class gxRenderSurfaceUtility {
 public:
  // One raw GS packet in the current display list; every register it touches is restored from the shadow.
  // Modes: Opaque, Alpha, Add, AlphaMultiplyDestination, DestinationAlpha; any other is fatal.
  static void BlendSurfaceRect(gxRenderSurface* src, gxRenderSurface* dst, const gxDeviceRect& srcRect,
                               const gxDeviceRect& dstRect, gxPixelBlendMode mode, float weight);
  static void CopySurfaceRect(gxRenderSurface* src, gxRenderSurface* dst, const gxDeviceRect& srcRect,
                              const gxDeviceRect& dstRect);
  static void CopySurface(gxRenderSurface* src, gxRenderSurface* dst);
  static void ResampleSurfaceRect(gxRenderSurface* src, gxRenderSurface* dst, int filterX, int filterY, int scaleX,
                                  int scaleY, const gxDeviceRect& rect, const mlVector2D& offset);
  // Over the destination's device rectangle, no offset.
  static void ResampleSurface(gxRenderSurface* src, gxRenderSurface* dst, int filterX, int filterY, int scaleX,
                              int scaleY);
  // Three taps along x when height is 1, else along y, as one weighted resample of the surface onto itself.
  static void ConvolveSurface(gxRenderSurface* surface, gxRenderSurface* second, int width, int height,
                              const float* kernel, const gxDeviceRect& rect);
  // At most 20 steps per axis; more is fatal.
  static void TransformSurface(gxRenderSurface* src, gxRenderSurface* dst, gxRenderSurfaceTransform& transform,
                               int stepsX, int stepsY, gxPixelBlendMode mode);
  static void TransformSurfaceInverseRect(gxRenderSurface* src, gxRenderSurface* dst,
                                          gxRenderSurfaceTransform& transform, int stepsX, int stepsY,
                                          gxPixelBlendMode mode, const gxDeviceRect& srcRect,
                                          const gxDeviceRect& dstRect);
  static void CopyGreenToAlphaRect(gxRenderSurface* src, gxRenderSurface* dst, const gxDeviceRect& rect);
  static void CopyGreenToAlpha(gxRenderSurface* src, gxRenderSurface* dst);
  static gxTexturePS2* CreateHi8Texture(gxRenderSurface* surface, gxGSMemSlot* slot, const unsigned int* palette);
};

// The alpha of dst := the green of src inside rect (32-bit surfaces over GS memory). The copy goes through a
// 16-bit view of the memory, which moves whole GS pages: rect spans whole pages (64 pixels by 32 lines).
void gxCopyGreenToAlpha_PS2(gxRenderSurface* src, gxRenderSurface* dst, const gxDeviceRect& rect);
// A square 8-bit view of the surface whose pixels' alpha bytes index the palette; the caller's slot places it.
gxTexturePS2* gxCreateHi8Texture_PS2(gxRenderSurface* surface, gxGSMemSlot* slot, const unsigned int* palette);
