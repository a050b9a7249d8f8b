/*
 * Builds the creature and fills one goal slot, the suspended patrol, in its constructor.
 */
#include "game/actors/creatures/GM_CreatureSarge.h"

#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"

gmCreatureSarge::gmCreatureSarge(const dbObject* object) : gmCreatureAI(object, c_creatureType, "gmActorSarge") {
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
}
