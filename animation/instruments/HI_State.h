// A named animation state of an hiActor: components on several instruments started, stopped, weighted and
// scrubbed as one. Requests go to every component; queries are answered by the first (the lead), which the
// others follow. Percentages map three ways, and a state can copy another's percentage every frame.
#pragma once
#include "animation/instruments/HI_Component.h"

#include <vector>

struct hiState_Template;

class hiState {
 public:
  enum PercentType : int {
    kPercentDirect = 0,
    kPercentInverted = 1,
    // 0 to 0.5 runs the animation forward, 0.5 to 1 back again.
    kPercentThereAndBack = 2,
  };

  // Empty, for template blocks: completed by FastSetup.
  hiState() = default;
  hiState(const qorString& name, hiActor* owner);
  hiState(const hiState&) = delete;
  hiState& operator=(const hiState&) = delete;
  // Destroys its components, except those another state of the owner still holds.
  virtual ~hiState();
  virtual void Update(float dt);
  // Takes the percent source's percentage.
  virtual void PostUpdate();

  // Shares the instrument's component of that animation when there is one; otherwise a new component.
  void AddComponent(const qorString& instrumentName, const qorString& animationName);
  // Each component fades with the neutral state's component on the instrument of the same name. A link
  // that would lead back to the component is fatal.
  void SetNeutral(hiState* neutral);

  void FadeIn(float time);
  void FadeOut(float time);
  void SetDoesntWantToBeActive();
  void SetWeight(float weight);
  void SetTweenWeight(float weight);
  void SetPriority(float priority);
  void SetAnimationPriority(float priority);
  void SetPlaybackType(anAnimationPlaybackType type);
  void SetPlayReverse(bool reverse);
  void SetAutoTweenOut(bool on, float time);
  // Type 0 also sets every component's priority to 0.
  void SetMixType(hiStateMixType type);

  // The lead's; without components the component defaults.
  void SetPlaybackSpeed(float speed);
  float GetPlaybackSpeed() const;
  anAnimationPlaybackType GetPlaybackType() const;
  bool GetPlayReverse() const;
  float GetTime() const;
  float GetLength() const;
  bool FinishesWithinTime(float time) const;
  // The lead's; 0 without components.
  float GetWeight() const;
  float GetTweenWeight() const;
  float GetQuillonWeight() const;

  bool IsActive() const;
  bool IsInControl() const;
  bool IsFadingOut() const;

  void SetPercentType(PercentType type) { m_percentType = type; }
  void SetPercent(float percent);
  float GetPercent() const;
  // Null stops the synchronisation.
  void SynchronisePercentTo(const hiState* source) { m_percentSource = source; }

  void CreateTemplate(hiState_Template* t) const;
  void FastSetup(hiActor* owner, hiState* source, const hiState_Template* t);

  const qorString& GetName() const { return m_name; }
  hiStateMixType GetMixType() const { return m_mixType; }
  int GetComponentCount() const { return static_cast<int>(m_components.size()); }
  hiComponent* GetComponent(int index) const { return m_components[static_cast<std::size_t>(index)]; }
  bool Holds(const hiComponent* component) const;

 private:
  hiComponent* Lead() const { return m_components.empty() ? nullptr : m_components.front(); }

  hiActor* m_owner = nullptr;
  qorString m_name;
  hiStateMixType m_mixType = 2;
  std::vector<hiComponent*> m_components;
  hiComponent* m_componentBlock = nullptr;
  bool m_secondHalf = false;
  const hiState* m_percentSource = nullptr;
  PercentType m_percentType = kPercentDirect;
};
