/*
 * Moves the bars' level through a ramp and draws two black rectangles whose height follows it.
 * SetLetterbox stores the move and starts it at once if no fade is running; otherwise Update tests
 * the fader each frame and starts it then.
 */
#include "game/flow/GM_LetterboxBars.h"

#include "game/flow/GM_Game.h"
#include "game/flow/GM_ScreenFader.h"
#include "graphics/device/GX_Immediate.h"

void gmLetterboxBars::SetLetterbox(bool on, float seconds, bool waitForFader) {
  const gmGame* game = gmGame::GetInstance();
  m_waitFader = waitForFader && game != nullptr ? game->GetScreenFader() : nullptr;
  m_pending = true;
  m_pendingLevel = on ? 1.0f : 0.0f;
  m_pendingSeconds = seconds;
  if (m_waitFader == nullptr || m_waitFader->GetRemainingFadeTime() <= 0.0f) {
    m_pending = false;
    m_ramp.SetTarget(m_pendingLevel, m_pendingSeconds);
  }
}

void gmLetterboxBars::Update(float dt) {
  // Until the fader is idle the ramp below goes on with its earlier change; once it is, the new
  // move takes its first step in this same call.
  if (m_pending && (m_waitFader == nullptr || m_waitFader->GetRemainingFadeTime() <= 0.0f)) {
    m_pending = false;
    m_ramp.SetTarget(m_pendingLevel, m_pendingSeconds);
  }
  m_ramp.Update(dt);
}

void gmLetterboxBars::Render() const {
  if (m_ramp.GetLevel() <= 0.0f || gxImmediate::GetDevice() == nullptr) return;
  // At level 0.5 the height is 0.0625, so the lower bar runs from 0.9375 to 1.
  const float height = c_barHeight * m_ramp.GetLevel();
  const std::uint32_t black = 0xFF000000u;
  gxImmediate::SetCoordinateRange(gxImmediate::Unit, gxImmediate::Display);
  gxImmediate::SetTexture(nullptr);
  gxImmediate::SetBlendMode(gxImmediate::Opaque);
  gxImmediate::RenderRect({0.0f, 0.0f, black, 0.0f, 0.0f}, {1.0f, height, black, 1.0f, 1.0f});
  gxImmediate::RenderRect({0.0f, 1.0f - height, black, 0.0f, 0.0f}, {1.0f, 1.0f, black, 1.0f, 1.0f});
  gxImmediate::SetCoordinateRange(gxImmediate::Pixels, gxImmediate::Display);
}
