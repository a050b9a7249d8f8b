/*
 * Moves the alpha of one colour linearly from a start level to a target and draws that colour over
 * the render target. SetFadeTarget records the start and restarts the clock, Update derives the
 * alpha from the elapsed share, and Render draws only while the fader is active. The drawing
 * itself is a free function that takes any number of rectangles.
 */
#include "game/effects/GM_ScreenFader.h"

#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderSurface.h"

#include <algorithm>

gmScreenFader* gmScreenFader::s_instance = nullptr;

gmScreenFader::gmScreenFader() : m_colour(0.0f, 0.0f, 0.0f, 0.0f) {
  s_instance = this;
}

gmScreenFader::~gmScreenFader() {
  if (s_instance == this) s_instance = nullptr;
}

void gmScreenFader::SetFadeTarget(float target, float duration) {
  m_targetLevel = target;
  // The fade starts from the level on show now, so one that interrupts another does not jump.
  m_startLevel = m_colour.a;
  m_duration = duration;
  m_elapsed = 0.0f;
  m_active = true;
}

void gmScreenFader::SetFadeLevel(float level) {
  m_active = level != 0.0f;
  m_colour.a = level;
  m_duration = 0.0f;
  m_elapsed = 0.0f;
}

void gmScreenFader::Update(float dt) {
  if (m_duration < 0.0f) return;
  // A duration of 0 goes straight to the target and avoids dividing by zero.
  const float p = m_duration == 0.0f ? 1.0f : m_elapsed / m_duration;
  // From 0 to 1 over 1 second with steps of 0.5, three updates give 0, 0.5 and 1.
  m_colour.a = m_startLevel + p * (m_targetLevel - m_startLevel);
  // The end test comes before the time is added: the fade reaches its target on the update that finds the
  // whole duration elapsed.
  if (m_elapsed >= m_duration) {
    m_duration = 0.0f;
    m_elapsed = 0.0f;
    m_colour.a = m_targetLevel;
    if (m_targetLevel == 0.0f) m_active = false;
  }
  // The cap keeps the share from passing 1, and holds the elapsed time at 0 once the fade has
  // ended.
  m_elapsed = std::min(m_elapsed + dt, m_duration);
}

void gmScreenFader::Render() const {
  if (!m_active) return;
  const float rect[1][4] = {{m_left, m_top, m_right, m_bottom}};
  gmScreenFader_RenderRects(rect, 1, m_colour);
}

void gmScreenFader_RenderRects(const float (*rects)[4], int count, const gxColor& colour) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  const gxRenderSurface* target = device->GetRenderTarget();
  if (target == nullptr) return;
  const float w = static_cast<float>(target->GetWidth());
  const float h = static_cast<float>(target->GetHeight());
  const std::uint32_t packed = gxImmediate_PackColour(colour);
  device->SetTexture(0, nullptr);
  device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Alpha);
  for (int i = 0; i < count; ++i) {
    // Fractions become pixels: 0.5 on a target 640 wide is 320.
    const gxScreenVertex a{rects[i][0] * w, rects[i][1] * h, packed, 0.0f, 0.0f};
    const gxScreenVertex b{rects[i][2] * w, rects[i][3] * h, packed, 0.0f, 0.0f};
    device->RenderRect(a, b);
  }
  device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Opaque);
}
