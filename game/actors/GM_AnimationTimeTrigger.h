// A trigger on one animation of a mixer: it fires once the animation's time has passed the trigger time.
// Least form: it answers when asked; the AI's commands own and poll it.
#pragma once

class gmAnimationMixer;

class gmAnimationTimeTrigger {
 public:
  gmAnimationTimeTrigger(gmAnimationMixer* mixer, int index, float time);

  // True from the first check at which the animation's time is at or past the trigger time.
  bool Check();
  bool HasFired() const { return m_fired; }
  void Reset() { m_fired = false; }

  gmAnimationMixer* GetMixer() const { return m_mixer; }
  int GetIndex() const { return m_index; }
  float GetTime() const { return m_time; }

 private:
  gmAnimationMixer* m_mixer;
  int m_index;
  float m_time;
  bool m_fired = false;
};
