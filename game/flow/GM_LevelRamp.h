// A level in [0, 1] that moves in a straight line towards a target over a given time, as the frames step it:
// the screen fader's and the letterbox bars' shared motion. What the steps' rounding leaves over of a change
// ends with it.
#pragma once

class gmLevelRamp {
 public:
  static constexpr float c_timeTolerance = 1e-5f;

  // At once, ending any change.
  void SetLevel(float level);
  // From the present level to `level` over `seconds` (0 or less: at once).
  void SetTarget(float level, float seconds);
  void Update(float dt);

  float GetLevel() const { return m_level; }
  float GetTarget() const { return m_target; }
  // 0 once the change has arrived.
  float GetRemainingTime() const { return m_remaining; }

 private:
  float m_level = 0.0f;
  float m_target = 0.0f;
  float m_remaining = 0.0f;
};
