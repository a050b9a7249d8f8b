/*
 * Lays out and draws a gauge of two mirrored wings that meet at one shared centre point. Build
 * writes corner positions and texture coordinates into the caller's two tickers; Render then only
 * changes their colours and draws them, so Build has to come first. Nothing is kept here between
 * calls: geometry and colours live in the tickers.
 */
#include "game/ui/hud/GM_HealthGauge.h"

#include "game/ui/hud/GM_HUDComponent.h"
#include "game/ui/hud/GM_TextureTicker.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_Texture.h"

#include <cmath>

namespace gmHealthGaugeImpl {


// The wings before the turn (x right, y up), in units of the texture's width w and height h.
struct Shape {
  float x, y, u, v;
};
constexpr Shape kLeftA[gmHealthGauge::c_edgeCount] = {
    {1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 1.0f, 0.0f}, {0.0f, 0.7f, 0.7f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f},
    {0.85f, 0.0f, 0.0f, 0.85f}};
constexpr Shape kRightA[gmHealthGauge::c_edgeCount] = {
    {1.0f, 1.0f, 1.0f, 1.0f}, {2.0f, 1.0f, 1.0f, 0.0f}, {2.0f, 0.7f, 0.7f, 0.0f}, {2.0f, 0.0f, 0.0f, 0.0f},
    {1.15f, 0.0f, 0.0f, 0.85f}};
constexpr Shape kB = {1.0f, 0.7f, 0.7f, 1.0f};

// The texture lies on its side: u follows y, and v follows the distance from the wing's outer side
// along x. Scaling x by the height and y by the width therefore keeps the texels in proportion.
// With a texture 64 wide and 128 high, kB at (1, 0.7) becomes (128, 44.8) before the turn.
gxPrimitiveVertex Place(const Shape& shape, float w, float h, float c, float s, const mlVector2D& position) {
  // x counts in heights, y in widths.
  const float x = shape.x * h;
  const float y = shape.y * w;
  gxPrimitiveVertex v{};
  v.x = x * c - y * s + position.x;
  v.y = x * s + y * c + (gmHUDComponent::c_displayHeight - position.y);
  v.z = 0.0f;
  v.colour = 0;
  v.u = shape.u;
  v.v = shape.v;
  return v;
}

}  // namespace gmHealthGaugeImpl

using namespace gmHealthGaugeImpl;

void gmHealthGauge::Build(gmTextureTicker& left, gmTextureTicker& right, float width, float height, float angle,
                          const mlVector2D& position) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  for (int i = 0; i < c_edgeCount && i < left.GetCount() && i < right.GetCount(); ++i) {
    left.GetEdge(i).a = Place(kLeftA[i], width, height, c, s, position);
    left.GetEdge(i).b = Place(kB, width, height, c, s, position);
    right.GetEdge(i).a = Place(kRightA[i], width, height, c, s, position);
    right.GetEdge(i).b = Place(kB, width, height, c, s, position);
  }
}

void gmHealthGauge::Render(gmTextureTicker& left, gmTextureTicker& right, const gxTexture* gauge,
                           const gxTexture* icon, std::uint32_t background, const std::uint32_t* ticks, float health,
                           const mlVector2D& emblemCorner, std::uint32_t emblemColour) {
  if (gauge == nullptr || gxImmediate::GetDevice() == nullptr) return;
  const mlVector2D noOffset(0.0f, 0.0f);
  gxImmediate::SetTexture(gauge);
  // The background has to be drawn before the tick colours below replace its colour in the same
  // tickers.
  left.SetColour(background);
  right.SetColour(background);
  left.Render(0.0f, 1.0f, noOffset);
  right.Render(0.0f, 1.0f, noOffset);
  // `ticks` must hold c_edgeCount colours; both wings use the same ones.
  for (int i = 0; i < c_edgeCount; ++i) {
    left.SetEdgeColour(i, ticks[i]);
    right.SetEdgeColour(i, ticks[i]);
  }
  left.Render(0.0f, health, noOffset);
  right.Render(0.0f, health, noOffset);
  if (icon == nullptr) return;
  gmHUDComponent::RenderMirroredPair(emblemCorner, static_cast<float>(icon->GetHeight()),
                                     static_cast<float>(icon->GetWidth()), emblemColour, icon);
}
