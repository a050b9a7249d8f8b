// The sergeant's call for reinforcements: on becoming current it plans his signal flare (his body's command
// 16) and then the call to his linked creatures (command 17). It cannot be interrupted and is finished once
// both have left the plan.
#pragma once
#include "game/ai/creature/GM_AIGoal.h"

class gmAIGoal_Sarge_CallInReinforcements : public gmAIGoal {
 public:
  static constexpr int c_flareCommand = 16;
  static constexpr int c_callCommand = 17;

  explicit gmAIGoal_Sarge_CallInReinforcements(gmCreatureAI* creature) : gmAIGoal(creature) {}

  void Update(float) override {}
  void Initialise(const gmAIGoalParameters* params) override;
  void Reset() override {}
  void Exit() override {}
  bool Finished() override;
  bool Interruptable() override { return false; }
};
