// The sergeant's break from a nearby explosion. Least form: the soldiers' flight (gmAIGoal_FleeExplosion).
#pragma once
#include "game/ai/goals/GM_AIGoal_FleeExplosion.h"

class gmAIGoal_SargeFleeExplosion : public gmAIGoal_FleeExplosion {
 public:
  explicit gmAIGoal_SargeFleeExplosion(gmCreatureAI* creature) : gmAIGoal_FleeExplosion(creature) {}
};
