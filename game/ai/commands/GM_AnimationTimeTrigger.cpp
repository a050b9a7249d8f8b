/*
 * Detects when an animation's playback crosses a chosen time, by comparing the time at each Update
 * with the one before. The time comes from a controller or, without one, from a mixer channel.
 * Call Update first and then IsTriggered, which reports the crossing found by it.
 */
#include "game/ai/commands/GM_AnimationTimeTrigger.h"

#include "animation/AN_AnimationController.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/actors/animation/GM_AnimationMixer.h"

gmAnimationTimeTrigger::gmAnimationTimeTrigger(gmAnimationMixer* mixer, int channel, float time)
    : m_mixer(mixer), m_channel(channel) {
  SetTriggerTime(time);
}

gmAnimationTimeTrigger::gmAnimationTimeTrigger(anAnimationController* controller, float time)
    : m_controller(controller) {
  // This must precede SetTriggerTime, because with a null controller the time helpers would turn
  // to the mixer, which this constructor leaves unset.
  if (controller == nullptr) qorFatalErrorMinimal();
  SetTriggerTime(time);
}

float gmAnimationTimeTrigger::CurrentTime() const {
  return m_controller != nullptr ? m_controller->GetTime() : m_mixer->GetTime(m_channel);
}

float gmAnimationTimeTrigger::Length() const {
  return m_controller != nullptr ? m_controller->GetLength() : m_mixer->GetLength(m_channel);
}

bool gmAnimationTimeTrigger::Looping() const {
  const int type = m_controller != nullptr ? static_cast<int>(m_controller->GetPlaybackType())
                                           : m_mixer->GetPlaybackType(m_channel);
  return type == anAnimationPlaybackType_Loop;
}

bool gmAnimationTimeTrigger::Reverse() const {
  return m_controller != nullptr ? m_controller->IsBackwards() : m_mixer->GetPlayReverse(m_channel);
}

void gmAnimationTimeTrigger::SetTriggerTime(float time) {
  // A time past the end is pulled back to where playback can reach it. If the length is below the
  // margin the result is negative, which IsTriggered reports as triggered at all times.
  const float last = Length() - c_endMargin;
  m_triggerTime = time > last ? last : time;
  Prepare();
}

void gmAnimationTimeTrigger::Prepare() {
  m_previousTime = CurrentTime();
  m_triggered = false;
  m_triggeredAt = 0.0f;
}

void gmAnimationTimeTrigger::Update() {
  const float target = m_triggerTime;
  if (target < 0.0f) return;
  const float t = CurrentTime();
  const float p = m_previousTime;
  const bool looping = Looping();
  // On a loop the trigger lasts for one Update; the next one only clears it and tests no crossing.
  if (m_triggered && looping) {
    m_triggered = false;
    m_previousTime = t;
    return;
  }
  // Returning before the flag is cleared keeps a trigger set while a non-looping animation stands
  // still.
  if (t == p) return;
  m_triggered = false;
  const bool reverse = Reverse();
  // With a target of 0.5, going from 0.4 to 0.6 fires. A loop wrapping from 0.9 to 0.1 fires for a
  // target of 0.05. The last case serves a target of 0 when play starts at 0, where p < target
  // cannot hold.
  const bool fires = (p < target && t >= target) || (reverse && p > target && t <= target) ||
                     (looping && t < p && t >= target) || (looping && reverse && t > p && t <= target) ||
                     (target <= 0.0f && p <= 0.0f && t > target);
  if (fires) {
    m_triggered = true;
    m_triggeredAt = t;
  }
  m_previousTime = t;
}

bool gmAnimationTimeTrigger::IsTriggered() {
  if (m_triggerTime < 0.0f) {
    m_triggeredAt = m_triggerTime;
    return true;
  }
  return m_triggered;
}
