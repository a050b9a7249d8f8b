/*
 * Builds a creature whose constructor gives it one goal, the suspended patrol, bound to itself.
 */
#include "game/actors/creatures/GM_CreatureJetSniper.h"

#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"

gmCreatureJetSniper::gmCreatureJetSniper(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorJetSniper") {
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
}
