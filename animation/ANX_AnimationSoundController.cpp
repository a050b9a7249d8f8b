/*
 * Advances the time of a sound cue and turns its state changes into start and stop signals. Each
 * update first moves the time, then handles an end that was passed according to the playback type,
 * and last compares the new state with m_soundPlaying, so that a hook is called on a change and
 * not on every update.
 */
#include "animation/ANX_AnimationSoundController.h"

#include "animation/ANX_AnimationSound.h"

namespace {

constexpr anMemoryType kSoundControllerMemoryType = 8;
constexpr float kSoundPriority = 0.5f;

}  // namespace

anxAnimationSoundController::anxAnimationSoundController(anxAnimationSoundSource* source, anAnimationActor* actor)
    : anAnimationController(source, actor) {
  SetBackwards(false);
  SetRawTime(0.0f);
  SetSpeed(1.0f);
  SetWeight(1.0f);
  SetPriority(kSoundPriority);
  SetPlaybackType(anAnimationPlaybackType_Once);
}

anMemoryCost anxAnimationSoundController::GetMemorySize() const {
  anMemoryCost cost = anAnimationController::GetMemorySize();
  cost.AddCost(kSoundControllerMemoryType, static_cast<int>(sizeof m_soundPlaying));
  return cost;
}

void anxAnimationSoundController::Update(float dt) {
  SetPaused(false);
  if (!IsPlaying()) SetPaused(true);
  const float step = dt * GetSpeed();
  const float length = GetLength();
  float time = GetTime();
  if (!IsPaused()) time += IsBackwards() ? -step : step;
  bool turned = false;
  if (!IsBackwards() && time > length) {
    switch (GetPlaybackType()) {
      case anAnimationPlaybackType_Once:
        time = 0.0f;
        SetPlaying(false);
        SetPaused(true);
        break;
      case anAnimationPlaybackType_Hold:
        time = length;
        SetPlaying(false);
        SetPaused(true);
        break;
      case anAnimationPlaybackType_Loop:
        // The overshoot is kept: with length 2.0, time 2.3 becomes 0.3.
        time -= length;
        turned = true;
        break;
      case anAnimationPlaybackType_PingPong:
        // Reflects at the end: with length 2.0, time 2.3 becomes 1.7. A step past twice the length
        // would fall below 0 and is held there.
        time = 2.0f * length - time;
        if (time < 0.0f) time = 0.0f;
        SetBackwards(true);
        turned = true;
        break;
      default:
        break;
    }
  } else if (IsBackwards() && time < 0.0f) {
    switch (GetPlaybackType()) {
      case anAnimationPlaybackType_Once:
      case anAnimationPlaybackType_Hold:
        time = 0.0f;
        SetPlaying(false);
        SetPaused(true);
        break;
      case anAnimationPlaybackType_Loop:
        time += length;
        turned = true;
        break;
      case anAnimationPlaybackType_PingPong:
        time = -time > length ? length : -time;
        SetBackwards(false);
        turned = true;
        break;
      default:
        break;
    }
  }
  SetRawTime(time);
  // Clearing the flag lets the block below start a looped sound again in the same update; after a
  // turn to backwards it stays silent.
  if (turned && m_soundPlaying) {
    stopPlaying();
    m_soundPlaying = false;
  }
  if (m_soundPlaying && (IsBackwards() || IsPaused() || !IsPlaying())) {
    stopPlaying();
    m_soundPlaying = false;
  } else if (!m_soundPlaying && IsPlaying() && !IsPaused() && !IsBackwards()) {
    startPlaying();
    m_soundPlaying = true;
  }
}
