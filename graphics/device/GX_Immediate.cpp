/*
 * Turns 2-D input coordinates into screen positions and hands the shapes to the render device. The
 * state is static and shared by all callers: SetDevice comes first, SetCoordinateRange stores a
 * scale and offset per axis, and the Render methods pass their vertices through Map. Without a
 * device nothing is drawn and no render state is set. The mapping is a snapshot, so a changed
 * viewport, display mode or custom range takes effect only after another SetCoordinateRange.
 */
#include "graphics/device/GX_Immediate.h"

#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderStateManager.h"

#include <cmath>
#include <iterator>

namespace {

// The table below is indexed directly by BlendMode, so its rows must keep that enum's order.
struct BlendStates {
  gxPixelBlendMode pixel;
  int texture;
};
// By blend mode: the pixel blend and the texture blend.
constexpr BlendStates kBlendStates[] = {
    {gxPixelBlend_Opaque, 0},    {gxPixelBlend_Alpha, 2},    {gxPixelBlend_Add, 0},
    {gxPixelBlend_AddSmooth, 0}, {gxPixelBlend_Multiply, 0},
};

}  // namespace

gxImmediate::Range gxImmediate::g_customInputRange = {0.0f, 0.0f, 1.0f, 1.0f};
gxRenderDeviceBase* gxImmediate::s_device = nullptr;
const gxTexture* gxImmediate::s_texture = nullptr;
std::uint32_t gxImmediate::s_lineColour = 0xFFFFFFFF;
float gxImmediate::s_pen[2] = {0.0f, 0.0f};
int gxImmediate::s_coordinateMode = 0;
int gxImmediate::s_viewportMode = 0;
float gxImmediate::s_scale[2] = {1.0f, 1.0f};
float gxImmediate::s_offset[2] = {0.0f, 0.0f};

std::uint32_t gxImmediate_PackColour(const gxColor& c) {
  auto byte = [](float v) {
    const float scaled = v * 255.0f;
    // Beyond an int's range (or NaN) the truncation has no low bits to keep: such a channel packs as 0.
    if (!(scaled > -2147483648.0f && scaled < 2147483648.0f)) return 0u;
    // Truncates and keeps the low byte without clamping: 0.5 gives 127, 1.0 gives 255, and 2.0
    // gives 510, which packs as 0xFE.
    return static_cast<std::uint32_t>(static_cast<int>(scaled)) & 0xFF;
  };
  return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// The device is stored first because SetCoordinateRange asks it for the display size; with a null
// device the range is empty and the mapping becomes all zeros.
void gxImmediate::SetDevice(gxRenderDeviceBase* device) {
  s_device = device;
  SetCoordinateRange(Pixels, Display);
}

void gxImmediate::SetCoordinateRange(int cm, int vm) {
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  if (vm == Display && s_device != nullptr) {
    const gxDisplayModeInfo info = s_device->GetDisplayModeInfo(-1);
    right = static_cast<float>(info.width);
    bottom = static_cast<float>(info.height);
  } else if (vm == Viewport && s_device != nullptr) {
    gxDeviceViewport viewport{};
    s_device->GetViewport(viewport);
    left = static_cast<float>(viewport.x);
    top = static_cast<float>(viewport.y);
    right = static_cast<float>(viewport.x + viewport.width);
    bottom = static_cast<float>(viewport.y + viewport.height);
  }
  const float w = std::fabs(right - left);
  const float h = std::fabs(bottom - top);
  float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
  switch (cm) {
    case Pixels:
      maxX = w;
      maxY = h;
      break;
    case PixelsYDown:
      maxX = w;
      // Swapping the y limits is what turns the axis over: on a 448-line display the scale becomes
      // (0 - 448) / (0 - 448) = 1 and the offset 0.
      minY = h;
      break;
    case Unit:
      maxX = maxY = 1.0f;
      break;
    case Signed:
      minX = minY = -1.0f;
      maxX = maxY = 1.0f;
      break;
    case Custom:
      minX = g_customInputRange.minX;
      maxX = g_customInputRange.maxX;
      minY = g_customInputRange.minY;
      maxY = g_customInputRange.maxY;
      break;
    default:
      break;
  }
  // An axis whose input range is empty keeps scale and offset 0, which avoids a division by zero
  // and maps every point to 0 on that axis.
  s_scale[0] = s_offset[0] = s_scale[1] = s_offset[1] = 0.0f;
  if (minX != maxX) {
    s_scale[0] = (right - left) / (maxX - minX);
    s_offset[0] = left - minX * s_scale[0];
  }
  if (minY != maxY) {
    // The smallest input y lands on the bottom edge. For Pixels on a 448-line display the scale is
    // -1 and the offset 448, so y = 0 maps to 448 and y = 448 to 0.
    s_scale[1] = (top - bottom) / (maxY - minY);
    s_offset[1] = bottom - minY * s_scale[1];
  }
  s_coordinateMode = cm;
  s_viewportMode = vm;
}

gxScreenVertex gxImmediate::Map(const gxScreenVertex& v) {
  gxScreenVertex out = v;
  out.x = s_offset[0] + s_scale[0] * v.x;
  out.y = s_offset[1] + s_scale[1] * v.y;
  return out;
}

// This replaces the pixel blend, so a SetBlendMode meant for the same drawing must come after it.
void gxImmediate::SetTexture(const gxTexture* texture) {
  if (s_device == nullptr) return;
  s_device->SetTexture(0, texture);
  s_device->SetRenderState(gxRenderState_PixelBlend, gxRenderStateManager::GetDefaultPixelBlend(texture, nullptr));
  s_texture = texture;
}

void gxImmediate::SetBlendMode(int mode) {
  if (s_device == nullptr || mode < 0 || mode >= static_cast<int>(std::size(kBlendStates))) return;
  s_device->SetRenderState(gxRenderState_PixelBlend, kBlendStates[mode].pixel);
  s_device->SetRenderState(gxRenderState_TextureBlend, kBlendStates[mode].texture);
}

void gxImmediate::SetLineColor(const gxColor& colour) {
  s_lineColour = gxImmediate_PackColour(colour);
}

void gxImmediate::RenderRect(const gxScreenVertex& a, const gxScreenVertex& b) {
  if (s_device != nullptr) s_device->RenderRect(Map(a), Map(b));
}

void gxImmediate::RenderPolygon(const gxScreenVertex* v, int n) {
  if (s_device == nullptr || n < 3) return;
  const gxScreenVertex last = Map(v[n - 1]);
  // Five vertices give the triangles (0,1,4), (1,2,4) and (2,3,4): n - 2 in all, which cover the
  // outline properly when it is convex.
  for (int i = 0; i + 2 < n; ++i) s_device->RenderTriangle2D(Map(v[i]), Map(v[i + 1]), last);
}

void gxImmediate::RenderLine(float x0, float y0, float x1, float y1) {
  if (s_device != nullptr) {
    const gxScreenVertex a{x0, y0, s_lineColour, 0.0f, 0.0f};
    const gxScreenVertex b{x1, y1, s_lineColour, 1.0f, 0.0f};
    s_device->RenderLine2D(Map(a), Map(b));
  }
  s_pen[0] = x1;
  s_pen[1] = y1;
}
