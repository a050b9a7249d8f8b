// The full-screen colour filter: a colour whose level moves toward a target at a rate times the remaining
// difference per second, drawn in a display list. Least form: the colour, level and list are kept and the
// level moves; nothing is drawn yet.
#pragma once

class gmLensFilter {
 public:
  void SetColor(const float colour[4]);
  const float* GetColor() const { return m_colour; }
  // The level moves toward `target` at `rate` times the remaining difference per second.
  void SetLevel(float target, float rate) {
    m_target = target;
    m_rate = rate;
  }
  void SetCurrentLevel(float level) { m_level = level; }
  float GetLevel() const { return m_level; }
  float GetTarget() const { return m_target; }
  float GetRate() const { return m_rate; }
  void SetGamma(float gamma) { m_gamma = gamma; }
  float GetGamma() const { return m_gamma; }
  void SetDisplayListIndex(int index) { m_displayList = index; }
  int GetDisplayListIndex() const { return m_displayList; }
  void Update(float dt);

 private:
  float m_colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float m_level = 0.0f;
  float m_target = 0.0f;
  float m_rate = 0.0f;
  float m_gamma = 1.0f;
  int m_displayList = 0;
};
