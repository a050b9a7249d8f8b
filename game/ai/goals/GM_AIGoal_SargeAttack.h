// The sergeant's fight at range. Least form: the soldiers' attack (gmAIGoal_AttackOpponent2), which looses his
// looping missile attack at the opponent.
#pragma once
#include "game/ai/goals/GM_AIGoal_AttackOpponent2.h"

class gmAIGoal_SargeAttack : public gmAIGoal_AttackOpponent2 {
 public:
  explicit gmAIGoal_SargeAttack(gmCreatureAI* creature) : gmAIGoal_AttackOpponent2(creature) {}
};
