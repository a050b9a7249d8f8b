#include "game/flow/GM_LetterboxBars.h"

#include "graphics/device/GX_Immediate.h"

void gmLetterboxBars::Render() const {
  if (m_ramp.GetLevel() <= 0.0f || gxImmediate::GetDevice() == nullptr) return;
  const float height = c_barHeight * m_ramp.GetLevel();
  const std::uint32_t black = 0xFF000000u;
  gxImmediate::SetCoordinateRange(gxImmediate::Unit, gxImmediate::Display);
  gxImmediate::SetTexture(nullptr);
  gxImmediate::SetBlendMode(gxImmediate::Opaque);
  gxImmediate::RenderRect({0.0f, 0.0f, black, 0.0f, 0.0f}, {1.0f, height, black, 1.0f, 1.0f});
  gxImmediate::RenderRect({0.0f, 1.0f - height, black, 0.0f, 0.0f}, {1.0f, 1.0f, black, 1.0f, 1.0f});
  gxImmediate::SetCoordinateRange(gxImmediate::Pixels, gxImmediate::Display);
}
