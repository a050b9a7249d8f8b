// A squad member on patrol: while its plan is empty it tells its leader every frame that it is idle, and the
// leader's patrol hands it a copy of its own move.
#pragma once
#include "game/ai/creature/GM_AIGoal.h"

class gmAIGoal_SquadPatrol : public gmAIGoal {
 public:
  explicit gmAIGoal_SquadPatrol(gmCreatureAI* owner) : gmAIGoal(owner) {}

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters*) override {}
  void Reset() override {}
  bool Interruptable() override;
};
