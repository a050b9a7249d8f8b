#include "game/flow/GM_LetterboxBars.h"

#include "graphics/device/GX_Immediate.h"

#include <algorithm>

void gmLetterboxBars::SetLetterboxLevel(float level) {
  m_level = std::clamp(level, 0.0f, 1.0f);
  m_target = m_level;
  m_remaining = 0.0f;
}

void gmLetterboxBars::SetLetterboxTarget(float level, float seconds) {
  m_target = std::clamp(level, 0.0f, 1.0f);
  if (seconds <= 0.0f) {
    m_level = m_target;
    m_remaining = 0.0f;
    return;
  }
  m_remaining = seconds;
}

void gmLetterboxBars::Update(float dt) {
  if (m_remaining <= 0.0f) return;
  if (dt >= m_remaining) {
    m_level = m_target;
    m_remaining = 0.0f;
    return;
  }
  m_level += (m_target - m_level) * (dt / m_remaining);
  m_remaining -= dt;
}

void gmLetterboxBars::Render() const {
  if (m_level <= 0.0f || gxImmediate::GetDevice() == nullptr) return;
  const float height = c_barHeight * m_level;
  const std::uint32_t black = 0xFF000000u;
  gxImmediate::SetCoordinateRange(gxImmediate::Unit, gxImmediate::Display);
  gxImmediate::SetTexture(nullptr);
  gxImmediate::SetBlendMode(gxImmediate::Opaque);
  gxImmediate::RenderRect({0.0f, 0.0f, black, 0.0f, 0.0f}, {1.0f, height, black, 1.0f, 1.0f});
  gxImmediate::RenderRect({0.0f, 1.0f - height, black, 0.0f, 0.0f}, {1.0f, 1.0f, black, 1.0f, 1.0f});
  gxImmediate::SetCoordinateRange(gxImmediate::Pixels, gxImmediate::Display);
}
