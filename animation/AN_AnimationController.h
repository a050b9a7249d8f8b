// Plays one animation source on one actor: playback time, speed and type, weight, priority, a weight tween,
// and the playing, paused and enabled states, kept in step with the actor's controller lists. Each kind of
// source derives its own controller and supplies Apply.
#pragma once
#include "animation/AN_MemoryCost.h"
#include "foundation/support/QOR_String.h"

#include <cstdint>
#include <typeinfo>

class anAnimationActor;
class anAnimationSource;

// Behaviour at the ends of the source.
enum anAnimationPlaybackType : std::uint8_t {
  anAnimationPlaybackType_Once = 0,      // rewind to 0 and stop
  anAnimationPlaybackType_Hold = 1,      // hold the last frame, keep playing
  anAnimationPlaybackType_Loop = 2,      // wrap round the length
  anAnimationPlaybackType_PingPong = 3,  // reflect and run the other way
};

enum anAnimationTweenType : std::uint8_t {
  anAnimationTweenType_None = 0,
  anAnimationTweenType_Linear = 1,
  anAnimationTweenType_Smooth = 2,  // 3t² - 2t³
};

// Weights, priorities and tween values are kept as signed 16-bit thousandths: the value × 1000 truncated
// toward zero, saturating at the 16-bit limits (NaN gives 0).
std::int16_t anToThousandths(float value);
inline float anFromThousandths(std::int16_t stored) {
  return static_cast<float>(stored) * 0.001f;
}

class anAnimationController {
 public:
  enum : std::uint8_t {
    kFlagPlaying = 0x01,
    kFlagEnabled = 0x02,
    kFlagPaused = 0x04,
    kFlagBackwards = 0x10,
  };

  // Raises the source's use count; priority 0.5 (the actor's apply list is sorted again).
  anAnimationController(anAnimationSource* source, anAnimationActor* actor);
  anAnimationController(const anAnimationController&) = delete;
  anAnimationController& operator=(const anAnimationController&) = delete;

  // Joins or leaves the actor's update and apply lists; always unpauses; stopping ends a tween. A disabled
  // controller that starts joins the update list only, and the apply list once it is enabled.
  virtual void SetPlaying(bool play);
  // A paused controller is applied at its time; its time does not advance (its tween does).
  virtual void SetPaused(bool paused);
  virtual anMemoryCost GetMemorySize() const;
  // Does what SetDisable does; the type is for derived classes.
  virtual void Disable(const std::type_info& type, bool disable);
  // Sizes of the per-actor state and of the shareable data of a controller built from an actor template.
  virtual int GetTemplateStateSize() const { return 0; }
  virtual int GetTemplateDataSize() const { return 0; }
  virtual void GetTemplateData(char*) const {}
  // Lowers the source's use count.
  virtual ~anAnimationController();
  // Advances time and tween.
  virtual void Update(float dt);
  // Applies the source at the current time and weight to the actor's nodes.
  virtual void Apply() = 0;
  // Undoes the last Apply.
  virtual void Reset() {}

  void SetDisable(bool disable);
  // Stored in thousandths; a change sorts the actor's apply list again.
  void SetPriority(float priority);
  // Ends any tween.
  void SetWeight(float weight);
  void SetPlaybackType(anAnimationPlaybackType type) { m_playbackType = type; }
  void SetTime(float time);
  void SetSpeed(float speed) { m_speed = speed; }
  // The direction flag (0x10): the time runs towards 0.
  void SetBackwards(bool backwards) { SetFlag(kFlagBackwards, backwards); }
  // Fades the weight to the target over the duration; a duration too short to be held (under about
  // 0.0305 s, 0 included) ends at the next step.
  void StartTween(anAnimationTweenType type, float targetWeight, float duration);
  void UpdateTween(float dt);

  bool IsFinished() const;
  bool FinishesWithinTime(float dt) const;
  float GetLength() const;
  const qorString& GetName() const;

  float GetTime() const { return m_time; }
  float GetSpeed() const { return m_speed; }
  float GetWeight() const { return anFromThousandths(m_weight); }
  float GetPriority() const { return anFromThousandths(m_priority); }
  std::int16_t GetStoredPriority() const { return m_priority; }
  anAnimationPlaybackType GetPlaybackType() const { return m_playbackType; }
  anAnimationTweenType GetTweenType() const { return m_tweenType; }
  bool IsPlaying() const { return (m_flags & kFlagPlaying) != 0; }
  bool IsPaused() const { return (m_flags & kFlagPaused) != 0; }
  bool IsEnabled() const { return (m_flags & kFlagEnabled) != 0; }
  bool IsBackwards() const { return (m_flags & kFlagBackwards) != 0; }
  anAnimationSource* GetSource() const { return m_source; }
  // The source is being destroyed while the controller exists: the controller plays nothing from then on.
  virtual void DetachSource() { m_source = nullptr; }
  anAnimationActor* GetActor() const { return m_actor; }

 protected:
  // The time as it stands, without the playback type's rules: for controllers that keep time their own way.
  void SetRawTime(float time) { m_time = time; }
  void SetFlag(std::uint8_t flag, bool on) { m_flags = on ? (m_flags | flag) : (m_flags & ~flag); }

 private:
  float m_time = 0.0f;
  float m_speed = 1.0f;
  anAnimationSource* m_source;
  anAnimationActor* m_actor;
  std::uint8_t m_flags = kFlagEnabled;
  anAnimationPlaybackType m_playbackType = anAnimationPlaybackType_Once;
  anAnimationTweenType m_tweenType = anAnimationTweenType_None;
  std::int16_t m_priority = 0;
  std::int16_t m_weight = 1000;
  std::int16_t m_tweenProgress = 0;
  std::int16_t m_tweenStartWeight = 0;
  std::int16_t m_tweenTargetWeight = 0;
  std::int16_t m_tweenRate = 1000;
};
