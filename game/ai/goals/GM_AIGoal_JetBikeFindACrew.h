// The jet bike's crew search. Least form: each update it invites the soldier linked to each empty seat, the
// driver's first (the bike's CollectPayload posts the invitation, or binds a far passenger as payload), and
// it is finished once the driver sits.
#pragma once
#include "game/ai/creature/GM_AIGoal.h"

class gmAIGoal_JetBikeFindACrew : public gmAIGoal {
 public:
  explicit gmAIGoal_JetBikeFindACrew(gmCreatureAI* creature) : gmAIGoal(creature) {}

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters*) override {}
  void Reset() override {}
  bool Finished() override;
};
