#include "game/actors/GM_CreatureMediumGrunt.h"

#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"

gmCreatureMediumGrunt::gmCreatureMediumGrunt(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorMediumGrunt") {
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
}
