// The jet bike's payload search, with its driver seated. Least form: it invites the soldier linked to the
// passenger's seat while that seat is free. With no passenger seated, on the way, offered the seat or linked to
// it, the search has found nobody to fetch: the bike keeps its driver and turns its guns on the opponent (it
// takes its attack goal, which lasts until the bike's decisions end it). It is finished once both seats are
// mounted or no passenger is linked.
#pragma once
#include "game/ai/creature/GM_AIGoal.h"

class gmAIGoal_JetBikeFindPayload : public gmAIGoal {
 public:
  explicit gmAIGoal_JetBikeFindPayload(gmCreatureAI* creature) : gmAIGoal(creature) {}

  void Update(float dt) override;
  void Initialise(const gmAIGoalParameters*) override {}
  void Reset() override {}
  bool Finished() override;
};
