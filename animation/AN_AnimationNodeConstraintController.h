// Plays a node constraint: turns the constrained node so that its orientation is its master's, and puts
// it back to its rest rotation each frame.
#pragma once
#include "animation/AN_AnimationController.h"

class anAnimationActorNodeData;
class anAnimationNodeConstraint;

class anAnimationNodeConstraintController : public anAnimationController {
 public:
  anAnimationNodeConstraintController(anAnimationNodeConstraint* source, anAnimationActor* actor);

  // No time and no tween.
  void Update(float) override {}
  void Apply() override;
  void Reset() override;

  anAnimationActorNodeData* GetMasterRecord() const { return m_master; }
  anAnimationActorNodeData* GetConstrainedRecord() const { return m_constrained; }

 private:
  anAnimationActorNodeData* m_master;
  anAnimationActorNodeData* m_constrained;
};
