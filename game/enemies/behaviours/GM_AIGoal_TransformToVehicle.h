// The goal of changing from robot to vehicle form: it plans the change once and is finished as soon as that
// action has left the plan. It cannot be interrupted.
#pragma once
#include "game/ai/creature/GM_AIGoal.h"

class gmAIGoal_TransformToVehicle : public gmAIGoal {
 public:
  explicit gmAIGoal_TransformToVehicle(gmCreatureAI* owner) : gmAIGoal(owner) {}

  void Update(float) override {}
  void Initialise(const gmAIGoalParameters* parameters) override;
  void Reset() override {}
  bool Finished() override;
  bool Interruptable() override { return false; }
};
