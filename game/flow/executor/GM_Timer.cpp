/*
 * Keeps two readings of the level clock and subtracts: start to now while running, start to stop
 * once stopped.
 */
#include "game/flow/executor/GM_Timer.h"

#include "foundation/support/QOR_FatalError.h"
#include "game/flow/executor/GM_GameTime.h"

namespace gmTimerImpl {

// The clock's time at `fraction`; a timer used without a clock is fatal.
float Now(float fraction) {
  if (gmGameTime::s_instance == nullptr) {
    qorPlatformOutputDebugString("gmTimer: no game clock\n");
    qorFatalErrorMinimal();
  }
  return gmGameTime::s_instance->Get(fraction);
}

}  // namespace gmTimerImpl

void gmTimer::Start(float fraction) {
  m_start = gmTimerImpl::Now(fraction);
  m_running = 1;
}

// Stopping again while stopped moves the stop time later, so the measured time grows.
void gmTimer::Stop(float fraction) {
  m_stop = gmTimerImpl::Now(fraction);
  m_running = 0;
}

// Back-dates the start: with the clock at 10, an elapsed 3 stores 7, and at 12 GetTime gives 5.
void gmTimer::SetTime(float elapsed, float fraction) {
  m_start = gmTimerImpl::Now(fraction) - elapsed;
  m_running = 1;
}

float gmTimer::GetTime(float fraction) const {
  return m_running ? gmTimerImpl::Now(fraction) - m_start : m_stop - m_start;
}
