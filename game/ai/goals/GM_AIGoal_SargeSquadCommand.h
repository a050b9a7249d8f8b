// The sergeant's orders to the squad he leads. Least form: he fights as the soldiers' attack does
// (gmAIGoal_AttackOpponent2) while his men follow their own squad goals.
#pragma once
#include "game/ai/goals/GM_AIGoal_AttackOpponent2.h"

class gmAIGoal_SargeSquadCommand : public gmAIGoal_AttackOpponent2 {
 public:
  explicit gmAIGoal_SargeSquadCommand(gmCreatureAI* creature) : gmAIGoal_AttackOpponent2(creature) {}
};
