#include "game/flow/GM_ScreenFader.h"

#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_Immediate.h"

#include <algorithm>

void gmScreenFader::SetFadeLevel(float level) {
  m_level = std::clamp(level, 0.0f, 1.0f);
  m_target = m_level;
  m_remaining = 0.0f;
}

void gmScreenFader::SetFadeTarget(float level, float seconds) {
  m_target = std::clamp(level, 0.0f, 1.0f);
  if (seconds <= 0.0f) {
    m_level = m_target;
    m_remaining = 0.0f;
    return;
  }
  m_remaining = seconds;
}

void gmScreenFader::Update(float dt) {
  if (m_remaining <= 0.0f) return;
  // What the frames' steps leave over of a fade by rounding ends with it.
  if (dt >= m_remaining - c_timeTolerance) {
    m_level = m_target;
    m_remaining = 0.0f;
    return;
  }
  m_level += (m_target - m_level) * (dt / m_remaining);
  m_remaining -= dt;
}

void gmScreenFader::Render() const {
  if (m_level <= 0.0f || gxImmediate::GetDevice() == nullptr) return;
  const std::uint32_t colour = gxImmediate_PackColour(gxColor(0.0f, 0.0f, 0.0f, m_level));
  gxImmediate::SetCoordinateRange(gxImmediate::Unit, gxImmediate::Display);
  gxImmediate::SetTexture(nullptr);
  gxImmediate::SetBlendMode(gxImmediate::Alpha);
  gxImmediate::RenderRect({0.0f, 0.0f, colour, 0.0f, 0.0f}, {1.0f, 1.0f, colour, 1.0f, 1.0f});
  gxImmediate::SetCoordinateRange(gxImmediate::Pixels, gxImmediate::Display);
}
