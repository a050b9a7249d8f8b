// Reports the moment an animation passes a time: the gun level in a firing animation, a grenade leaving the
// hand, a foot on the ground. It watches one animation of a mixer (by index) or one controller. Commands call
// Prepare when they (re)start the animation and, each frame after it advanced, Update then IsTriggered.
// A negative trigger time counts as triggered at all times.
#pragma once

class anAnimationController;
class gmAnimationMixer;

class gmAnimationTimeTrigger {
 public:
  // The last time a trigger can be set to, before the end of its animation.
  static constexpr float c_endMargin = 1.0f / 30.0f;

  gmAnimationTimeTrigger(gmAnimationMixer* mixer, int channel, float time);
  // The controller must not be null.
  gmAnimationTimeTrigger(anAnimationController* controller, float time);
  virtual ~gmAnimationTimeTrigger() = default;

  // Clamps the time to the animation's length less 1/30 s, then arms the trigger.
  void SetTriggerTime(float time);
  void Prepare();
  void Update();
  bool IsTriggered();

  float GetTriggerTime() const { return m_triggerTime; }
  float GetTriggeredAt() const { return m_triggeredAt; }

 private:
  float CurrentTime() const;
  float Length() const;
  bool Looping() const;
  bool Reverse() const;

  anAnimationController* m_controller = nullptr;
  gmAnimationMixer* m_mixer = nullptr;
  int m_channel = -1;
  float m_triggerTime = 0.0f;
  float m_previousTime = 0.0f;
  bool m_triggered = false;
  float m_triggeredAt = 0.0f;
};
