// The goal a creature holds while it waits to be given something to do: it plans nothing.
// Stand-in: the patrol goals that walk a suspended creature round its nodes come with their own work.
#pragma once
#include "game/ai/creature/GM_AIGoal.h"

class gmAIGoal_SuspendedPatrol : public gmAIGoal {
 public:
  explicit gmAIGoal_SuspendedPatrol(gmCreatureAI* owner) : gmAIGoal(owner) {}

  void Update(float) override {}
  void Initialise(const gmAIGoalParameters*) override {}
  void Reset() override {}
};
