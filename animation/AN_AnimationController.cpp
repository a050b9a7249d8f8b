/*
 * Moves a controller's time, weight and states. Update is the step for each frame: it advances the
 * tween, then, unless paused, moves the time by dt, direction and speed and applies the playback
 * type's rule when an end is passed. Starting and stopping, also by a tween or at the end of Once
 * playback, go through SetPlaying, which keeps the actor's lists in line with the flags. Weight,
 * priority and tween values are stored through anToThousandths, while the time stays a float.
 */
#include "animation/AN_AnimationController.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationSource.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr float kDefaultPriority = 0.5f;
constexpr anMemoryType kControllerMemoryType = 8;
constexpr std::int16_t kThousandthsMax = std::numeric_limits<std::int16_t>::max();
constexpr std::int16_t kThousandthsMin = std::numeric_limits<std::int16_t>::min();

// Subtracts the period while the time is past it. Once the period is too small to change the time, the
// remainder is taken at once.
float anController_WrapDown(float time, float period) {
  // A time equal to the period is left alone, so a loop can rest exactly on its last frame.
  while (time > period) {
    const float next = time - period;
    if (next == time) return std::fmod(time, period);
    time = next;
  }
  return time;
}

float anController_WrapUp(float time, float period) {
  while (time < 0.0f) {
    const float next = time + period;
    // fmod keeps the sign of the time, so the period is added to bring the result above 0: -1e9
    // with period 3 leaves -1, which becomes 2.
    if (next == time) return std::fmod(time, period) + period;
    time = next;
  }
  return time;
}

}  // namespace

std::int16_t anToThousandths(float value) {
  const float scaled = value * 1000.0f;
  // NaN fails both comparisons below and would reach the integer cast, whose result is then
  // undefined. Otherwise 0.5 gives 500, and 40 saturates at 32767.
  if (std::isnan(scaled)) return 0;
  if (scaled >= static_cast<float>(kThousandthsMax)) return kThousandthsMax;
  if (scaled <= static_cast<float>(kThousandthsMin)) return kThousandthsMin;
  return static_cast<std::int16_t>(scaled);
}

anAnimationController::anAnimationController(anAnimationSource* source, anAnimationActor* actor)
    : m_source(source), m_actor(actor) {
  if (m_source) m_source->AddUse(1);
  SetPriority(kDefaultPriority);
}

anAnimationController::~anAnimationController() {
  // DetachSource has cleared the pointer if the source went first, so the count of a destroyed
  // source is not touched.
  if (m_source) m_source->AddUse(-1);
}

void anAnimationController::SetPlaying(bool play) {
  // The lists are changed only when the state changes, so starting twice does not join them twice.
  if (play != IsPlaying()) {
    SetFlag(kFlagPlaying, play);
    if (m_actor) {
      m_actor->ModifyControllerUpdateList(this, play);
      // Stopping leaves the apply list whatever the enabled flag says; only starting depends on
      // it.
      if (!play || IsEnabled()) m_actor->ModifyControllerApplyList(this, play);
    }
  }
  SetPaused(false);
  if (!play) m_tweenType = anAnimationTweenType_None;
}

void anAnimationController::SetPaused(bool paused) {
  SetFlag(kFlagPaused, paused);
}

anMemoryCost anAnimationController::GetMemorySize() const {
  anMemoryCost cost;
  cost.AddCost(kControllerMemoryType, static_cast<int>(sizeof(*this)));
  return cost;
}

void anAnimationController::Disable(const std::type_info&, bool disable) {
  SetDisable(disable);
}

void anAnimationController::SetDisable(bool disable) {
  // Returns when there is nothing to change: disable is true and the controller is already
  // disabled, or false and it is already enabled.
  if (disable != IsEnabled()) return;
  SetFlag(kFlagEnabled, !disable);
  if (IsPlaying() && m_actor) m_actor->ModifyControllerApplyList(this, !disable);
}

void anAnimationController::SetPriority(float priority) {
  if (priority == anFromThousandths(m_priority)) return;
  m_priority = anToThousandths(priority);
  if (m_actor) m_actor->SortControllerApplyList();
}

void anAnimationController::SetWeight(float weight) {
  m_weight = anToThousandths(weight);
  m_tweenType = anAnimationTweenType_None;
}

void anAnimationController::Update(float dt) {
  if (!IsPlaying()) return;
  // Comes before the pause test so that a paused controller still fades.
  if (m_tweenType != anAnimationTweenType_None) UpdateTween(dt);
  if (IsPaused()) return;
  float step = IsBackwards() ? -dt : dt;
  step *= m_speed;
  m_time += step;
  const float length = GetLength();
  // The sign of the step picks the end to test, not the direction flag alone: a negative speed
  // played backwards moves forwards. A zero step falls through to the lower test.
  if (step > 0.0f) {
    if (!(m_time > length)) return;
    switch (m_playbackType) {
      case anAnimationPlaybackType_Once:
        m_time = 0.0f;
        SetPlaying(false);
        break;
      case anAnimationPlaybackType_Hold:
        m_time = length;
        break;
      case anAnimationPlaybackType_Loop:
        // A zero length is kept out of the wrap because fmod by 0 gives NaN. With length 2, a time
        // of 2.5 becomes 0.5.
        m_time = length == 0.0f ? 0.0f : anController_WrapDown(m_time, length);
        break;
      case anAnimationPlaybackType_PingPong:
        // Reflects the overshoot at the end: with length 2, a time of 2.5 becomes 1.5 and then
        // runs down.
        m_time = 2.0f * length - m_time;
        SetFlag(kFlagBackwards, true);
        break;
      default:
        break;
    }
    return;
  }
  if (!(m_time < 0.0f)) return;
  switch (m_playbackType) {
    case anAnimationPlaybackType_Once:
      m_time = 0.0f;
      SetPlaying(false);
      break;
    case anAnimationPlaybackType_Hold:
      m_time = 0.0f;
      break;
    case anAnimationPlaybackType_Loop:
      m_time += length;
      break;
    case anAnimationPlaybackType_PingPong:
      m_time = -m_time;
      SetFlag(kFlagBackwards, false);
      break;
    default:
      break;
  }
}

void anAnimationController::StartTween(anAnimationTweenType type, float targetWeight, float duration) {
  m_tweenType = type;
  m_tweenProgress = 0;
  // Progress per second in thousandths: a duration of 2 s gives 500, and 0 s gives infinity, which
  // saturates and is caught in UpdateTween.
  m_tweenRate = anToThousandths(1.0f / duration);
  m_tweenTargetWeight = anToThousandths(targetWeight);
  m_tweenStartWeight = m_weight;
  // A fade from 0 to 0 must not start a silent controller.
  if (m_tweenStartWeight == 0 && m_tweenTargetWeight == 0) return;
  // SetPlaying always unpauses, so the pause is saved and put back around it.
  const bool paused = IsPaused();
  SetPlaying(true);
  SetPaused(paused);
}

void anAnimationController::UpdateTween(float dt) {
  if (m_tweenType == anAnimationTweenType_None) return;
  m_tweenProgress = anToThousandths(anFromThousandths(m_tweenProgress) + dt * m_tweenRate * 0.001f);
  float t = anFromThousandths(m_tweenProgress);
  // A rate that saturated stands for a tween too short to be held: it ends at this step.
  if (m_tweenRate == kThousandthsMax || m_tweenRate == kThousandthsMin) t = 1.0f;
  // Smooth, a quarter of the way: 0.0625 * 2.5 = 0.15625, so a fade from 0 to 1 stores a weight of
  // 156.
  const float f = m_tweenType == anAnimationTweenType_Linear ? t : t * t * (3.0f - 2.0f * t);
  const float start = anFromThousandths(m_tweenStartWeight);
  const float target = anFromThousandths(m_tweenTargetWeight);
  float weight = start + f * (target - start);
  if (t >= 1.0f) {
    m_tweenType = anAnimationTweenType_None;
    // Takes the target itself, since the last step may overshoot t = 1.
    weight = target;
  }
  m_weight = anToThousandths(weight);
  const bool paused = IsPaused();
  // A weight stored as 0 stops the controller, which takes it off the actor's lists.
  SetPlaying(m_weight != 0);
  SetPaused(paused);
}

void anAnimationController::SetTime(float time) {
  const float length = GetLength();
  m_time = time;
  // Times inside the source need no rule; the length itself goes on to the switch.
  if (time >= 0.0f && time < length) return;
  switch (m_playbackType) {
    case anAnimationPlaybackType_Once:
    case anAnimationPlaybackType_Hold:
      m_time = time < 0.0f ? 0.0f : (time > length ? length : time);
      break;
    case anAnimationPlaybackType_Loop:
      if (length <= 0.0f) break;
      m_time = anController_WrapUp(anController_WrapDown(m_time, length), length);
      break;
    case anAnimationPlaybackType_PingPong: {
      if (length <= 0.0f) break;
      const float period = 2.0f * length;
      m_time = anController_WrapUp(anController_WrapDown(m_time, period), period);
      // Folds the second half of the there-and-back period: with length 2, time 7 wraps to 3 and
      // becomes 1.
      if (m_time > length) m_time = period - m_time;
      break;
    }
    default:
      break;
  }
}

bool anAnimationController::IsFinished() const {
  if (!IsPlaying()) return true;
  // Loop and PingPong have no end, so while playing they do not count as finished.
  if (m_playbackType != anAnimationPlaybackType_Once && m_playbackType != anAnimationPlaybackType_Hold) return false;
  return IsBackwards() ? m_time <= 0.0f : m_time >= GetLength();
}

bool anAnimationController::FinishesWithinTime(float dt) const {
  if (!IsPlaying()) return true;
  if (m_playbackType != anAnimationPlaybackType_Once && m_playbackType != anAnimationPlaybackType_Hold) return false;
  return IsBackwards() ? m_time - dt <= 0.0f : m_time + dt >= GetLength();
}

float anAnimationController::GetLength() const {
  // Without a source the length is 0, which the wrapping code above has to allow for.
  return m_source ? m_source->GetLength() : 0.0f;
}

const qorString& anAnimationController::GetName() const {
  return m_source ? m_source->GetName() : qorEmptyString;
}
