/*
 * Reports the cycle counter and its rate, and programs the two performance counters in two steps.
 * SetCounterMode only records an event; ResetCounters writes both recorded events to the control
 * register, so a new mode takes effect at the next reset.
 */
#include "foundation/support/QOR_Processor.h"

#include "platform/ee/EE_Clock.h"

namespace {

constexpr float kProcessorClockFrequency = 294912000.0f;
constexpr float kProcessorClockPeriod = 1.0f / 294912000.0f;  // 3.3908420e-9 s

// Performance-counter events: 1 and 6 are the two the modes select, 16 counts nothing.
constexpr int kCounterEventMode1 = 1;
constexpr int kCounterEventSix = 6;
constexpr int kCounterEventOff = 16;

}  // namespace

int g_counterModeEvent0 = kCounterEventSix;
int g_counterModeEvent1 = kCounterEventSix;

int qorProcessor::GetClock() {
  // Counts from 0x80000000 up come out negative.
  return static_cast<int>(platform::ee::ReadCycleCounter());
}

float qorProcessor::GetClockFrequency() {
  return kProcessorClockFrequency;
}

float qorProcessor::GetClockPeriod() {
  return kProcessorClockPeriod;
}

void qorProcessor::ResetCounters() {
  platform::ee::PerformanceCounterControl control{};
  control.event[0] = static_cast<unsigned>(g_counterModeEvent0);
  control.event[1] = static_cast<unsigned>(g_counterModeEvent1);
  control.userMode[0] = true;
  control.userMode[1] = true;
  control.enabled = true;
  platform::ee::WritePerformanceCounterControl(control);
}

void qorProcessor::SetCounterMode(int counter, qorProcessorCounterMode mode) {
  // Counter 0 takes event 6 in mode 2, counter 1 in mode 3; anything unsupported switches it off.
  const int sixMode = counter == 0 ? qorProcessorCounterMode_2 : qorProcessorCounterMode_3;
  // Stays in force for a mode the counter lacks: counter 0 in mode 3 and counter 1 in mode 2 both
  // get 16.
  int event = kCounterEventOff;
  if (mode == qorProcessorCounterMode_1) {
    event = kCounterEventMode1;
  } else if (mode == sixMode) {
    event = kCounterEventSix;
  }
  // An index other than 0 or 1 changes neither event.
  if (counter == 0) {
    g_counterModeEvent0 = event;
  } else if (counter == 1) {
    g_counterModeEvent1 = event;
  }
}
