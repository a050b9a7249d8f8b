#include "game/effects/GM_LetterboxBars.h"

#include "game/effects/GM_ScreenFader.h"

gmLetterboxBars* gmLetterboxBars::s_instance = nullptr;

gmLetterboxBars::gmLetterboxBars() : m_colour(0.0f, 0.0f, 0.0f, 1.0f) {
  s_instance = this;
}

gmLetterboxBars::~gmLetterboxBars() {
  if (s_instance == this) s_instance = nullptr;
}

void gmLetterboxBars::SetLetterbox(bool show, float duration, bool waitForFader) {
  m_waitForFader = waitForFader;
  m_startTop = m_topEdge;
  m_startBottom = m_bottomEdge;
  m_targetTop = show ? c_shownTopEdge : 0.0f;
  m_targetBottom = show ? c_shownBottomEdge : 1.0f;
  m_duration = duration;
  m_elapsed = 0.0f;
  m_active = true;
}

void gmLetterboxBars::SetLetterboxLevel(float level) {
  m_waitForFader = false;
  m_active = level != 0.0f;
  m_topEdge = c_shownTopEdge * level;
  m_bottomEdge = c_shownBottomEdge + (1.0f - c_shownBottomEdge) * (1.0f - level);
  m_duration = 0.0f;
  m_elapsed = 0.0f;
}

void gmLetterboxBars::Update(float dt) {
  if (m_waitForFader) {
    const gmScreenFader* fader = gmScreenFader::GetInstance();
    if (fader != nullptr && fader->IsActive()) return;
  }
  m_waitForFader = false;
  if (!m_active || m_duration < 0.0f) return;
  // A move of no time goes straight to its targets below, without dividing by it.
  const float p = m_duration > 0.0f ? m_elapsed / m_duration : 1.0f;
  m_topEdge = m_startTop + (m_targetTop - m_startTop) * p;
  m_bottomEdge = m_startBottom + (m_targetBottom - m_startBottom) * p;
  // The time is added before the end test: the move ends on the update that brings the summed time to the
  // duration.
  m_elapsed += dt;
  if (m_elapsed >= m_duration) {
    m_duration = 0.0f;
    m_elapsed = 0.0f;
    m_topEdge = m_targetTop;
    m_bottomEdge = m_targetBottom;
    if (m_targetTop <= 0.0f && m_targetBottom >= 1.0f) m_active = false;
  }
}

void gmLetterboxBars::Render() const {
  if (!m_active) return;
  const float bars[2][4] = {{0.0f, 0.0f, 1.0f, m_topEdge}, {0.0f, m_bottomEdge, 1.0f, 1.0f}};
  gmScreenFader_RenderRects(bars, 2, m_colour);
}
