/*
 * Builds an AI creature with its own actor pool name and installs suspended patrol as its goal.
 */
#include "game/actors/creatures/GM_CreatureArtilleryGuy.h"

#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"

gmCreatureArtilleryGuy::gmCreatureArtilleryGuy(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorArtilleryGuy") {
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
}
