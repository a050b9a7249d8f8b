// The render device's performance counters: the display refresh count that the VSync interrupt keeps,
// and stored values for the other counters.
#pragma once

enum gxPerformanceCounter : int {
  gxPerformanceCounter_DisplayRefreshCount = 6,
  gxPerformanceCounter_Count = 16,
};

class gxPerformanceManager {
 public:
  // Counter 6: the display refresh count; others: the stored value. An unknown counter is fatal.
  static float GetCounter(gxPerformanceCounter counter);
  static void SetCounter(gxPerformanceCounter counter, float value);
  // Resets the stored counters.
  static void Startup();
  static void Shutdown();

  // Called by the VSync interrupt handler once per display refresh.
  static void CountDisplayRefresh();
  // The display refresh count as the exact integer (the float of GetCounter rounds past 2^24 refreshes).
  static unsigned GetDisplayRefreshCount();
};
