/*
 * Times each tick by multiplying from the last rate change instead of summing steps, so rounding
 * errors do not pile up.
 */
#include "game/flow/executor/GM_GameTime.h"

gmGameTime* gmGameTime::s_instance = nullptr;

gmGameTime::gmGameTime() {
  s_instance = this;
}

gmGameTime::~gmGameTime() {
  if (s_instance == this) s_instance = nullptr;
}

void gmGameTime::SetTickDuration(float seconds) {
  m_durationSetTime = m_currentTime;
  m_tickDuration = seconds;
  m_ticksSinceDurationSet = 0;
}

void gmGameTime::Tick() {
  // Uses the count before raising it: after a change at time 10 to 0.5, ticks give 10, then 10.5.
  m_currentTime = m_durationSetTime + static_cast<float>(m_ticksSinceDurationSet) * m_tickDuration;
  ++m_ticks;
  ++m_ticksSinceDurationSet;
}

float gmGameTime::Get(float fraction) const {
  return m_currentTime + fraction * m_tickDuration;
}
