/*
 * Builds the drone on its own actor pool and installs the suspended patrol as a goal.
 */
#include "game/actors/creatures/GM_CreatureSentryDrone.h"

#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"

gmCreatureSentryDrone::gmCreatureSentryDrone(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorSentryDrone") {
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
}
