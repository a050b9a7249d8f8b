// Plays a script: an ordinary controller for its own time, which at each apply drives the controllers its
// events name, by whether the script's time lies inside each event or passed one of its ends this frame.
#pragma once
#include "animation/AN_AnimationController.h"

#include <vector>

class anAnimationScript;
class anAnimationScriptEvent;

class anAnimationControllerScript : public anAnimationController {
 public:
  struct Binding {
    anAnimationController* target;  // null when the actor has no controller of the event's name
    const anAnimationScriptEvent* event;
  };

  anAnimationControllerScript(anAnimationScript* script, anAnimationActor* actor);
  // Leaves the script's controller list.
  ~anAnimationControllerScript() override;

  // The time before this update is kept for the passed-end rules.
  void Update(float dt) override;
  void Apply() override;

  // One binding per event of the script, in order, found by name among the actor's controllers.
  void Build();
  // The script is going: no more events to read.
  void DetachSource() override;

  const std::vector<Binding>& GetBindings() const { return m_bindings; }
  float GetPreviousTime() const { return m_previousTime; }

 private:
  std::vector<Binding> m_bindings;
  float m_previousTime = 0.0f;
};
