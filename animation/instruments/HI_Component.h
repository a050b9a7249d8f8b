// One animation (a controller of the animation actor) playing on one instrument: its weight, a smooth fade
// in and out, a priority within the instrument, and a mix type that decides which other components of the
// instrument it pushes out or gives way to. It follows its lead's playback percentage.
#pragma once
#include "animation/AN_AnimationController.h"
#include "foundation/support/QOR_String.h"

class hiActor;
class hiInstrument;
struct hiComponent_Template;

// 0 plays under everything; 1 overlays others and gives way only to 3; 2 is exclusive among 2 and 3, the
// higher priority winning; 3 pushes out 1 to 3 of lower or equal priority.
using hiStateMixType = int;

class hiComponent {
 public:
  // The fade-out a component starts when its animation has ended by itself.
  static constexpr float kEndFadeTime = 0.2f;

  // Empty, for template blocks: completed by FastSetup.
  hiComponent() = default;
  // An instrument the owner lacks is fatal; an animation without a controller leaves none. The controller
  // is held still (speed 0, held at its end) until a playback speed is set. A null lead makes this its own.
  hiComponent(const qorString& name, const qorString& instrumentName, const qorString& animationName, hiComponent* lead,
              hiActor* owner);
  hiComponent(const hiComponent&) = delete;
  hiComponent& operator=(const hiComponent&) = delete;
  virtual ~hiComponent() = default;

  // The template form: instrument and controller by index.
  void FastSetup(hiComponent* source, hiComponent* lead, hiActor* owner, const hiComponent_Template* t);

  void FadeIn(float time);
  void FadeOut(float time);
  // Fades out (its neutral chain first) without changing the wish to be active.
  void ForceFadeOut(float time);
  bool RejectActivate(const hiComponent* newcomer) const;
  void RespondToActivate(const hiComponent* newcomer, float time);
  // Once per frame for each state that holds the component.
  void Update(float dt);

  void SetDoesntWantToBeActive() { m_wantsToBeActive = false; }
  void SetWeight(float weight) { m_weight = weight; }
  float GetWeight() const { return m_weight; }
  // Stops any running fade.
  void SetTweenWeight(float weight);
  // The tween weight while active, else 0.
  float GetTweenWeight() const { return m_active ? m_tweenWeight : 0.0f; }
  // The instrument's order is sorted again.
  void SetPriority(float priority);
  float GetPriority() const { return m_priority; }
  // The controller's priority in the animation actor.
  void SetAnimationPriority(float priority);
  void SetAutoTweenOut(bool on, float time);
  void SetMixType(hiStateMixType type) { m_mixType = type; }
  hiStateMixType GetMixType() const { return m_mixType; }
  void SetNeutral(hiComponent* neutral) { m_neutral = neutral; }
  hiComponent* GetNeutral() const { return m_neutral; }

  // Controller pass-throughs; without a controller they do nothing or answer the default noted.
  void SetPlaybackSpeed(float speed);
  float GetPlaybackSpeed() const;  // 1.0
  void SetPlaybackType(anAnimationPlaybackType type);
  anAnimationPlaybackType GetPlaybackType() const;  // 4
  void SetPlayReverse(bool reverse);
  bool GetPlayReverse() const;  // false
  float GetTime() const;        // 0
  float GetLength() const;      // 0
  float GetPercent() const;     // 0
  void SetPercent(float percent);
  bool FinishesWithinTime(float time) const;  // true
  float GetQuillonWeight() const;             // 666.0

  bool IsActive() const { return m_active; }
  bool WantsToBeActive() const { return m_wantsToBeActive; }
  bool IsFading() const { return m_fading; }
  bool IsFadingOut() const { return m_fading && m_fadeTarget <= 0.0f; }
  const qorString& GetName() const { return m_name; }
  hiInstrument* GetInstrument() const { return m_instrument; }
  anAnimationController* GetController() const { return m_controller; }
  hiComponent* GetLead() const { return m_lead; }

 private:
  void SetupController();
  void StartFadeOut(float time);

  hiActor* m_owner = nullptr;
  hiComponent* m_lead = nullptr;
  hiComponent* m_neutral = nullptr;
  hiInstrument* m_instrument = nullptr;
  anAnimationController* m_controller = nullptr;
  float m_weight = 1.0f;
  float m_tweenWeight = 0.0f;
  float m_fadeStart = 0.0f;
  float m_fadeTarget = 0.0f;
  float m_fadeElapsed = 0.0f;
  float m_fadeDuration = 0.0f;
  float m_autoTweenOutTime = 0.2f;
  bool m_autoTweenOut = false;
  bool m_wantsToBeActive = false;
  bool m_active = false;
  bool m_fading = false;
  float m_priority = 0.5f;
  hiStateMixType m_mixType = 2;
  qorString m_name;
};
