/*
 * Builds an AI creature from its type bits and pool name, then installs suspended patrol.
 */
#include "game/actors/creatures/GM_CreatureGuerrilla.h"

#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"

gmCreatureGuerrilla::gmCreatureGuerrilla(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorGuerrilla") {
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
}
