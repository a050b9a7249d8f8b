/*
 * Builds an AI creature whose suspended-patrol goal is registered as it is constructed.
 */
#include "game/actors/GM_CreatureJetBike.h"

#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"

gmCreatureJetBike::gmCreatureJetBike(const dbObject* object) : gmCreatureAI(object, c_creatureType, "gmActorJetBike") {
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
}
