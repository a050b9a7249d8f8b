/*
 * Builds the tank on its own actor pool and puts the suspended patrol in its slot.
 */
#include "game/actors/creatures/GM_CreatureSpiderTank.h"

#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"

gmCreatureSpiderTank::gmCreatureSpiderTank(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorSpiderTank") {
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
}
