// Drives one animated character on top of an animation actor: a tree of instruments (the whole skeleton
// "GOD" and the parts split off it) and named states of components. Each frame it updates its states and
// components and then the animation actor itself, whose update by the animation manager it suspends.
#pragma once
#include "foundation/support/QOR_String.h"

#include <vector>

class anAnimationActor;
class anAnimationSourceSet;
class hiActor_Template;
class hiComponent;
class hiInstrument;
class hiState;

class hiActor {
 public:
  // Answered for a state or instrument that is not this actor's.
  static constexpr int kNotFound = 0xFFFF;

  // The root instrument "GOD" over the sets; the sets are registered with the actor by FinaliseSplits.
  hiActor(anAnimationActor* actor, std::vector<anAnimationSourceSet*>& sets);
  // A copy of the template's actor, states and components found by index. The animation actor must hold
  // the source actor's controllers at the same indices.
  hiActor(anAnimationActor* actor, hiActor_Template* actorTemplate);
  hiActor(const hiActor&) = delete;
  hiActor& operator=(const hiActor&) = delete;
  // Before its animation actor.
  ~hiActor();

  // States, then their post-updates, then the animation actor.
  void UpdateAnimation(float dt);
  // Every wish cleared first, so that no fade-out fades in another waiting component.
  void FadeOutAll(float time);
  void Suspend(bool suspend);

  hiState* AddState(const qorString& name);
  // The first of that name, or null.
  hiState* GetState(const qorString& name) const;
  int GetStateCount() const { return static_cast<int>(m_states.size()); }
  hiState* GetState(int index) const { return m_states[static_cast<std::size_t>(index)]; }
  int GetStateIndex(const hiState* state) const;
  hiInstrument* GetInstrument(const qorString& name) const;
  // The instrument walk: the root, then depth first, each instrument before its children, a first child
  // before its siblings.
  hiInstrument* GetInstrument(int index) const;
  int GetInstrumentIndex(const hiInstrument* instrument) const;
  hiActor_Template* CreateTemplate() const;

  // Whether a state other than `except` holds the component.
  bool IsHeldByOtherState(const hiComponent* component, const hiState* except) const;
  anAnimationActor* GetAnimationActor() const { return m_actor; }
  hiInstrument* GetRootInstrument() const { return m_root; }

 private:
  anAnimationActor* m_actor;
  hiInstrument* m_root;
  std::vector<hiState*> m_states;
  hiState* m_stateBlock = nullptr;
};
