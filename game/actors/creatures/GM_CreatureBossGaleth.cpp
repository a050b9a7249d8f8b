/*
 * Builds a boss as an AI creature whose constructor installs one goal, suspended patrol.
 */
#include "game/actors/creatures/GM_CreatureBossGaleth.h"

#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"

gmCreatureBossGaleth::gmCreatureBossGaleth(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorBossGaleth") {
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
}
