// The level's simulation clock: advances by a fixed tick once per running game frame and is read
// interpolated within the current tick.
#pragma once

class gmGameTime {
 public:
  // All zero; becomes the single instance.
  gmGameTime();
  ~gmGameTime();
  gmGameTime(const gmGameTime&) = delete;
  gmGameTime& operator=(const gmGameTime&) = delete;

  static gmGameTime* s_instance;

  // Continues from the current time at the new rate.
  void SetTickDuration(float seconds);
  // The time of this tick (base + ticks since the duration was set x duration), then the counts go on.
  void Tick();
  // The current time plus `fraction` of a tick: 0 the last tick, 1 the next.
  float Get(float fraction) const;
  float GetTickDuration() const { return m_tickDuration; }
  int GetTickCount() const { return m_ticks; }

 private:
  int m_ticks = 0;
  float m_currentTime = 0.0f;
  float m_tickDuration = 0.0f;
  int m_ticksSinceDurationSet = 0;
  float m_durationSetTime = 0.0f;
};
