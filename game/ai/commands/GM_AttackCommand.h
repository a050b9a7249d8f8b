// The frame of the commands that make a body shoot: a mode machine of the command's own member functions,
// the two ways of playing animations (the actor's mixer, or the actor's own animation interface) and the
// check for a hit to react to.
// Derived commands in other folders override by position: keep the order of the virtual operations.
#pragma once
#include "game/ai/commands/GM_CommandBase.h"

class gmAttackCommand : public gmCommandBase {
 public:
  using gmCommandBase::gmCommandBase;

  virtual bool Start() = 0;
  virtual bool Stopping() { return false; }

 protected:
  // Plays `anim` from its start.
  void StartAnimation(int anim);
  void SetAnimationSpeed(int anim, float speed);
  // Whether `anim` ends within dt (true for an animation the actor does not have).
  bool AnimationFinishes(int anim, float dt);
  // True when the creature must react to an attack (the report is consumed) and the actor has a melee hit
  // reaction: the hit animation is then started.
  bool CheckHitReaction();
  // The hit animation of the actor's melee hit reaction; -1 without one.
  int HitAnimation() const;
};
