/*
 * Builds an AI creature and gives it a suspended-patrol goal tied to itself.
 */
#include "game/actors/GM_CreatureHeavyGrunt.h"

#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"

gmCreatureHeavyGrunt::gmCreatureHeavyGrunt(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorHeavyGrunt") {
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
}
