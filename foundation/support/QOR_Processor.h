// The main processor's clock and performance counters: the raw 32-bit cycle counter at 294,912,000 Hz and
// the events the two performance counters count.
#pragma once

enum qorProcessorCounterMode {
  qorProcessorCounterMode_Off = 0,
  qorProcessorCounterMode_1 = 1,
  qorProcessorCounterMode_2 = 2,
  qorProcessorCounterMode_3 = 3,
};

// Events that ResetCounters programs (both 6 at start; 16 switches a counter off).
extern int g_counterModeEvent0;
extern int g_counterModeEvent1;

class qorProcessor {
 public:
  static int GetClock();
  static float GetClockFrequency();
  static float GetClockPeriod();

  // Clears both counts and has them count user-mode events g_counterModeEvent0 and 1, counting enabled.
  static void ResetCounters();
  // Chooses the event of counter 0 or 1 for the next ResetCounters.
  static void SetCounterMode(int counter, qorProcessorCounterMode mode);
};
