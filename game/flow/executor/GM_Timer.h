// A stopwatch measured against the level clock (gmGameTime's single instance; using one without it is fatal).
#pragma once
#include <cstdint>

class gmTimer {
 public:
  // Stopped at 0.
  gmTimer() = default;

  void Start(float fraction);
  void Stop(float fraction);
  // Running, as if started `elapsed` seconds before the clock's time at `fraction`.
  void SetTime(float elapsed, float fraction);
  // Running: the time since the start; stopped: from the start to the stop.
  float GetTime(float fraction) const;
  bool IsRunning() const { return m_running != 0; }

 private:
  float m_start = 0.0f;
  float m_stop = 0.0f;
  std::int32_t m_running = 0;
};
