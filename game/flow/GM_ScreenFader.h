// The screen's fade to and from black: a level (0 clear, 1 black) that moves in a straight line towards a
// target over a given time, drawn as a black rectangle over the whole display.
#pragma once

class gmScreenFader {
 public:
  static constexpr float c_timeTolerance = 1e-5f;

  // At once, ending any fade.
  void SetFadeLevel(float level);
  // From the present level to `level` over `seconds` (0 or less: at once).
  void SetFadeTarget(float level, float seconds);
  void Update(float dt);
  // Nothing while the level is 0.
  void Render() const;

  float GetFadeLevel() const { return m_level; }
  float GetFadeTarget() const { return m_target; }
  // 0 once the fade has arrived.
  float GetRemainingFadeTime() const { return m_remaining; }

 private:
  float m_level = 0.0f;
  float m_target = 0.0f;
  float m_remaining = 0.0f;
};
