/*
 * Steps a level towards its target, covering in each frame the share of the distance that the
 * frame takes of the remaining time.
 */
#include "game/flow/GM_LevelRamp.h"

#include <algorithm>

void gmLevelRamp::SetLevel(float level) {
  m_level = std::clamp(level, 0.0f, 1.0f);
  m_target = m_level;
  m_remaining = 0.0f;
}

void gmLevelRamp::SetTarget(float level, float seconds) {
  m_target = std::clamp(level, 0.0f, 1.0f);
  if (seconds <= 0.0f) {
    m_level = m_target;
    m_remaining = 0.0f;
    return;
  }
  m_remaining = seconds;
}

void gmLevelRamp::Update(float dt) {
  if (m_remaining <= 0.0f) return;
  if (dt >= m_remaining - c_timeTolerance) {
    m_level = m_target;
    m_remaining = 0.0f;
    return;
  }
  // From 0 to 1 over 1 second with dt 0.25: first 1 * 0.25, then 0.75 * (0.25 / 0.75), again 0.25.
  m_level += (m_target - m_level) * (dt / m_remaining);
  m_remaining -= dt;
}
