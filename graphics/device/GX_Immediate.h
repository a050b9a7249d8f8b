// Immediate 2-D drawing for the user interface, fonts, fades and debug overlays: rectangles, polygons and
// lines in a chosen input coordinate range, mapped onto the display or the viewport.
#pragma once
#include "graphics/device/GX_RenderDeviceTypes.h"

class gxRenderDeviceBase;
class gxTexture;

class gxImmediate {
 public:
  // 0 pixels with y up, 1 pixels with y down, 2 0..1, 3 -1..1 (both y up), 4 the custom range.
  enum CoordinateMode : int { Pixels = 0, PixelsYDown = 1, Unit = 2, Signed = 3, Custom = 4 };
  // 0 the whole display, 1 the current viewport.
  enum ViewportMode : int { Display = 0, Viewport = 1 };
  enum BlendMode : int { Opaque = 0, Alpha = 1, Add = 2, AddSmooth = 3, Multiply = 4 };

  struct Mapping {
    float scaleX, scaleY, offsetX, offsetY;
  };
  struct Range {
    float minX, minY, maxX, maxY;
  };

  // Also sets the coordinate range (0, 0).
  static void SetDevice(gxRenderDeviceBase* device);
  static gxRenderDeviceBase* GetDevice() { return s_device; }
  static void SetCoordinateRange(int coordinateMode, int viewportMode);
  static Mapping GetCoordinateMapping() { return {s_scale[0], s_scale[1], s_offset[0], s_offset[1]}; }
  // Stage 0's texture (null allowed) and the pixel blend that suits it.
  static void SetTexture(const gxTexture* texture);
  static void SetBlendMode(int mode);
  static void SetLineColor(const gxColor& colour);
  static void Begin() {}
  static void End() {}
  static void RenderRect(const gxScreenVertex& a, const gxScreenVertex& b);
  // A fan around the last vertex; fewer than three vertices draw nothing.
  static void RenderPolygon(const gxScreenVertex* vertices, int count);
  static void RenderLine(float x0, float y0, float x1, float y1);

  static Range g_customInputRange;

 private:
  static gxScreenVertex Map(const gxScreenVertex& v);

  static gxRenderDeviceBase* s_device;
  static const gxTexture* s_texture;
  static std::uint32_t s_lineColour;
  static float s_pen[2];
  static int s_coordinateMode;
  static int s_viewportMode;
  static float s_scale[2];
  static float s_offset[2];
};

// 0xAARRGGBB from a colour's four floats, each times 255 and truncated.
std::uint32_t gxImmediate_PackColour(const gxColor& colour);
