/*
 * Draws the fade's rectangle over the display, with the fade level as its alpha.
 */
#include "game/flow/GM_ScreenFader.h"

#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_Immediate.h"

void gmScreenFader::Render() const {
  if (m_ramp.GetLevel() <= 0.0f || gxImmediate::GetDevice() == nullptr) return;
  const std::uint32_t colour = gxImmediate_PackColour(gxColor(m_colour.r, m_colour.g, m_colour.b, m_ramp.GetLevel()));
  // In unit coordinates the corners (0, 0) and (1, 1) cover the display at any resolution.
  gxImmediate::SetCoordinateRange(gxImmediate::Unit, gxImmediate::Display);
  gxImmediate::SetTexture(nullptr);
  gxImmediate::SetBlendMode(gxImmediate::Alpha);
  gxImmediate::RenderRect({0.0f, 0.0f, colour, 0.0f, 0.0f}, {1.0f, 1.0f, colour, 1.0f, 1.0f});
  // Back to pixels for what is drawn next.
  gxImmediate::SetCoordinateRange(gxImmediate::Pixels, gxImmediate::Display);
}
