/*
 * Builds an AI boss from its type bits and pool name and gives it suspended patrol alone.
 */
#include "game/actors/creatures/GM_CreatureBossSkyrend.h"

#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"

gmCreatureBossSkyrend::gmCreatureBossSkyrend(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorBossSkyrend") {
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
}
