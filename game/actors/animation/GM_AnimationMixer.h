// An actor's animation front end: the type's animation table becomes states of an instrument actor over the
// animated model, addressed by index from then on; sixteen procedural slots; and animation sets, groups of
// equivalent animations of which one set at a time answers the group's first index.
#pragma once
#include "animation/AN_AnimationController.h"
#include "game/actors/animation/GM_AnimData.h"
#include "game/actors/animation/GM_EquivalentAnimData.h"
#include "game/actors/animation/GM_ProceduralAnimData.h"
#include "game/actors/animation/GM_StartAnimDesc.h"

#include <vector>

class anAnimationActor;
class anAnimationController;
class gmAnimationMixer_Template;
class gmAnimationTimeTrigger;
class hiActor;
class hiState;

class gmAnimationMixer {
 public:
  static constexpr int c_proceduralSlots = 16;
  // What GetPlaybackType answers for an index without a state.
  static constexpr int c_noPlaybackType = 4;
  static constexpr float c_setFadeTime = 0.3f;

  gmAnimationMixer() = default;
  ~gmAnimationMixer();
  gmAnimationMixer(const gmAnimationMixer&) = delete;
  gmAnimationMixer& operator=(const gmAnimationMixer&) = delete;

  // Set-up, in this order. Without a template the source set "AnimSourceSet_" + name is used (none: the
  // instrument actor plays nothing).
  void Startup(anAnimationActor* animationActor, const char* sourceSetName, const gmAnimationMixer_Template* t);
  // A table entry whose animation has no controller in the animation actor is fatal.
  void SetupAnimations(const gmAnimData* table, int count, const gmAnimationMixer_Template* t);
  // Resolves the table's controller indexes once for the whole type; a slot outside 0 to 15 is fatal.
  void SetupProceduralAnimations(gmProceduralAnimData* table, int count);
  // Owned by the caller (the type's static data).
  gmAnimationMixer_Template* CreateTemplate() const;
  void SetAnimationSetCount(int count) { m_animSetCount = count; }
  int GetAnimationSetCount() const { return m_animSetCount; }
  // A group of `animation set count` indexes, one per set.
  void AddEquivalentAnimData(const int* indexes);

  // Per animation index; an index outside the table, or without a state, does nothing or answers the default.
  hiState* GetState(int i) const;
  bool AnimExists(int i) const { return GetState(i) != nullptr; }
  void StartAnim(int i, const gmStartAnimDesc& desc);
  void StopAnim(int i);
  bool IsPlaying(int i) const;
  bool FinishesWithinTime(int i, float t) const;
  float GetPlaybackSpeed(int i) const;
  void SetPlaybackSpeed(int i, float speed);
  int GetPlaybackType(int i) const;
  void SetPlaybackType(int i, anAnimationPlaybackType type);
  bool GetPlayReverse(int i) const;
  void SetPlayReverse(int i, bool reverse);
  float GetPercent(int i) const;
  void SetPercent(int i, float percent);
  float GetLength(int i) const;
  float GetTime(int i) const;
  float GetWeight(int i) const;
  void SetWeight(int i, float weight);
  float GetQuillonWeight(int i) const;
  gmAnimationTimeTrigger* CreateAnimationTimeTrigger(int i, float time);

  void UpdateAnimation(float dt);
  void FadeOutAllAnims(float t);
  void SuspendAllAnims(bool suspend);
  // The owner advances the animation actor from now on.
  void DoInitialise();
  // A set outside 0 to count-1 is fatal.
  void SetActiveAnimSet(int set);
  int GetActiveAnimSet() const { return m_activeAnimSet; }

  anAnimationController* GetProceduralAnimationController(int i) const;
  void StartProceduralAnim(int i);
  void StopProceduralAnim(int i);
  void StopAllProceduralAnims();

  anAnimationActor* GetAnimationActor() const { return m_animationActor; }
  hiActor* GetInstrumentActor() const { return m_instrumentActor; }
  int GetAnimationCount() const { return m_animCount; }

 private:
  anAnimationActor* m_animationActor = nullptr;
  hiActor* m_instrumentActor = nullptr;
  hiState** m_currentStates = nullptr;
  hiState** m_ownStates = nullptr;
  int m_animCount = 0;
  int m_animSetCount = 0;
  std::vector<gmEquivalentAnimData> m_equivalents;
  int m_activeAnimSet = 0;
  anAnimationController** m_proceduralSlots = nullptr;
};
