/*
 * Builds an AI boss from its type bits and pool name, then installs suspended patrol.
 */
#include "game/actors/creatures/GM_CreatureBossHullox.h"

#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"

gmCreatureBossHullox::gmCreatureBossHullox(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorBossHullox") {
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
}
