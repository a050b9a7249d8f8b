/*
 * Keeps debug markers in two rings and draws them through the render device, world markers as
 * solid shapes and screen markers as line outlines. Startup creates the rings, font and text
 * object, and Shutdown releases them. The world ring's pointer doubles as the started flag, so
 * Render checks it once and then relies on both rings. The draw methods hold no marker state and
 * can also be called directly.
 */
#include "game/render/GM_Immediate.h"

#include "game/render/GM_PrimitiveRenderer.h"
#include "game/render/renderstates/GM_RegulatedRenderStateEnvironment.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Text2D.h"
#include "graphics/device/GX_Text2DStyle.h"

gmImmediate::Ring* gmImmediate::s_permanentMarkers = nullptr;
gmImmediate::Ring* gmImmediate::s_permanentScreenSpaceMarkers = nullptr;
gxxFont* gmImmediate::s_font = nullptr;
gxxText2D_template<char>* gmImmediate::s_text = nullptr;
gxxText2DStyle* gmImmediate::s_textStyle = nullptr;

// The ring works in the vector's memory, so store must be declared before markers and never be
// resized, or the pointer handed over here would go stale.
gmImmediate::Ring::Ring(std::size_t slots) : store(slots), markers(store.data(), slots) {}

void gmImmediate::Startup() {
  // A second call would otherwise leak both rings and the text objects.
  if (IsStarted()) return;
  s_permanentMarkers = new Ring(c_markerSlots);
  s_permanentScreenSpaceMarkers = new Ring(c_markerSlots);
  s_font = gxxFontManager::LoadFont(c_fontName);
  s_text = new gxxText2D(s_font);
  s_textStyle = new gxxText2DStyle;
  s_text->SetStyle(*s_textStyle);
}

// The text object goes before the font and style it was set up with. Clearing each pointer lets
// Startup run again and makes late marker calls harmless no-ops.
void gmImmediate::Shutdown() {
  if (!IsStarted()) return;
  delete s_text;
  s_text = nullptr;
  // The font belongs to the font manager, so it is given back by name and not deleted, and only if
  // loading returned one.
  if (s_font != nullptr) gxxFontManager::UnloadFont(c_fontName);
  s_font = nullptr;
  delete s_textStyle;
  s_textStyle = nullptr;
  delete s_permanentMarkers;
  s_permanentMarkers = nullptr;
  delete s_permanentScreenSpaceMarkers;
  s_permanentScreenSpaceMarkers = nullptr;
}

void gmImmediate::AddPermanentMarker(const gmImmediateMarker& marker) {
  if (s_permanentMarkers != nullptr) s_permanentMarkers->markers.Add(marker);
}

void gmImmediate::AddPermanentScreenSpaceMarker(const gmImmediateMarker& marker) {
  if (s_permanentScreenSpaceMarkers != nullptr) s_permanentScreenSpaceMarkers->markers.Add(marker);
}

std::size_t gmImmediate::GetPermanentMarkerCount() {
  return s_permanentMarkers != nullptr ? s_permanentMarkers->markers.GetCount() : 0;
}

std::size_t gmImmediate::GetPermanentScreenSpaceMarkerCount() {
  return s_permanentScreenSpaceMarkers != nullptr ? s_permanentScreenSpaceMarkers->markers.GetCount() : 0;
}

void gmImmediate::Render() {
  if (!IsStarted()) return;
  const utCircularArray<gmImmediateMarker>& world = s_permanentMarkers->markers;
  for (std::size_t i = 0; i < world.GetCount(); ++i) {
    const gmImmediateMarker& m = world.Get(i);
    DrawMarker(m.position, m.size, m.colour);
  }
  const utCircularArray<gmImmediateMarker>& screen = s_permanentScreenSpaceMarkers->markers;
  for (std::size_t i = 0; i < screen.GetCount(); ++i) {
    const gmImmediateMarker& m = screen.Get(i);
    DrawScreenSpaceMarker(m.position, m.size, m.colour);
  }
}

// With the point at (10, 0, 5) and size 2, the apex is at z 7 and the base at z 3, with corners at
// x 8 and 12 and y -2 and 2. Without a render device nothing is drawn.
void gmImmediate::DrawMarker(const mlVector3D& p, float s, std::uint32_t colour) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  device->SetMaterial(gxMaterialDefault);
  // With no texture bound and the texture coordinates left at zero, the marker's look comes from
  // its vertex colour.
  device->SetTexture(0, nullptr);
  device->SetRenderState(gxRenderState_TextureStage, 0);
  device->SetRenderState(gxRenderState_PixelBlend, 0);
  // The regulated environment may be absent; the marker is then drawn with the depth-write setting
  // already in force.
  if (gmRegulatedRenderStateEnvironment* environment = gmRegulatedRenderStateEnvironment::GetInstance())
    environment->SetRenderOption(gmRegulatedRenderOption_DepthWrite, true);
  const auto vertex = [colour](float x, float y, float z) { return gxPrimitiveVertex{x, y, z, colour, 0.0f, 0.0f}; };
  const float low = p.z - s;
  const gxPrimitiveVertex apex = vertex(p.x, p.y, p.z + s);
  // The base's corners (−,−), (+,−), (+,+), (−,+) as (x ± s, y ± s).
  const gxPrimitiveVertex mm = vertex(p.x - s, p.y - s, low), pm = vertex(p.x + s, p.y - s, low);
  const gxPrimitiveVertex pp = vertex(p.x + s, p.y + s, low), mp = vertex(p.x - s, p.y + s, low);
  const gmPrimitiveRenderer render;
  const gxPrimitiveVertex sides[4][3] = {{apex, mm, pm}, {apex, pm, pp}, {apex, mp, pp}, {apex, mm, mp}};
  // A strip of three vertices is a single triangle, so each side takes its own call.
  for (const auto& side : sides) render(gxRenderPrimitiveType_TriangleStrip, side, 3);
  const gxPrimitiveVertex base[4] = {mm, mp, pp, pm};
  render(gxRenderPrimitiveType_TriangleStrip, base, 4);
}

void gmImmediate::DrawScreenSpaceMarker(const mlVector3D& q, float s, std::uint32_t colour) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  const float height = static_cast<float>(device->GetDisplayModeInfo(-1).height);
  // Takes one byte of the packed colour as 0 to 1. For 0x80FF4000 the shifts 16, 8, 0 and 24 give
  // red 1, green 0.25, blue 0 and alpha 0.5, rounded.
  const auto channel = [colour](int shift) { return static_cast<float>(colour >> shift & 0xFF) / 255.0f; };
  gxImmediate::SetLineColor(gxColor(channel(16), channel(8), channel(0), channel(24)));
  const float left = q.x - s, right = q.x + s;
  // Mirrors y against the display height: on a 480-line display, y 100 with size 5 gives edges at
  // 385 and 375.
  const float top = height - (q.y - s), bottom = height - (q.y + s);
  // The four lines run corner to corner round the square, each starting where the last ended, so
  // the outline closes.
  gxImmediate::RenderLine(left, top, right, top);
  gxImmediate::RenderLine(right, top, right, bottom);
  gxImmediate::RenderLine(right, bottom, left, bottom);
  gxImmediate::RenderLine(left, bottom, left, top);
}
