// The artillery soldier curled up in its shell: it clears the plan, plays its "TORTOISE" pose forwards and
// holds it while the goal lasts; leaving the goal plays the pose back out. The shell's armour is the
// creature's own (it takes no damage while this is its current goal and no pulse has opened the shell).
#pragma once
#include "game/ai/creature/GM_AIGoal.h"

class gmAIGoal_ArtilleryGuy_Turtle : public gmAIGoal {
 public:
  explicit gmAIGoal_ArtilleryGuy_Turtle(gmCreatureAI* creature) : gmAIGoal(creature) {}

  void Update(float) override {}
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override {}
  void Exit() override;
  bool Interruptable() override { return true; }
};
