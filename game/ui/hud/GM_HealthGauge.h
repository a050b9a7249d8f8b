// What the two health gauges share: the wings' geometry laid from the gauge texture's size, turned and
// placed at a component position, and the drawing of background, ticks and emblem.
#pragma once
#include "foundation/maths/ML_Vector2D.h"

#include <cstdint>

class gmTextureTicker;
class gxTexture;

class gmHealthGauge {
 public:
  static constexpr int c_edgeCount = 5;

  // Writes positions and texture coordinates of both wings for a gauge texture of `width` by `height`
  // texels, turned by `angle` radians about z and moved to (x, 448 - y).
  static void Build(gmTextureTicker& left, gmTextureTicker& right, float width, float height, float angle,
                    const mlVector2D& position);
  // Background in full, ticks up to `health`, then the emblem at `emblemCorner` (HUD space). Nothing
  // without the gauge texture; no emblem without the icon.
  static void Render(gmTextureTicker& left, gmTextureTicker& right, const gxTexture* gauge, const gxTexture* icon,
                     std::uint32_t background, const std::uint32_t* ticks, float health,
                     const mlVector2D& emblemCorner, std::uint32_t emblemColour);
};
