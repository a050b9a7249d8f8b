// The heavy soldier's guard of a marked place: the guard goal of the place its "RolePositionMarker" marks,
// under the heavy soldier's own name.
#pragma once
#include "game/ai/goals/GM_AIGoal_GuardPosition.h"

class gmAIGoal_GuardPosition_HeavyGrunt : public gmAIGoal_GuardPosition {
 public:
  gmAIGoal_GuardPosition_HeavyGrunt(gmCreatureAI* owner, const dbObject* marker, float value)
      : gmAIGoal_GuardPosition(owner, marker, value) {}
};
