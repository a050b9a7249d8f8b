// An animation actor whose drawing is bracketed by scene-state switchers (render-state changes): each
// switcher is queued before the actor's nodes and again after them.
#pragma once
#include "animation/AN_AnimationActor.h"

#include <vector>

class gxSceneStateSwitcher;

class gmSwitcherAnimationActor : public anAnimationActor {
 public:
  gmSwitcherAnimationActor(anAnimationPrototype* prototype, bool instanced);
  explicit gmSwitcherAnimationActor(anAnimationActor_Template* actorTemplate);
  // Deletes every switcher.
  ~gmSwitcherAnimationActor() override;

  // Takes ownership; a switcher already held is not added again.
  void AddSwitcher(gxSceneStateSwitcher* switcher);
  const std::vector<gxSceneStateSwitcher*>& GetSwitchers() const { return m_switchers; }

  void Cull() override;

 private:
  std::vector<gxSceneStateSwitcher*> m_switchers;
};
