/*
 * Builds the manned turret and gives it a suspended patrol goal at once.
 */
#include "game/actors/GM_CreatureTurretManned.h"

#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"

gmCreatureTurretManned::gmCreatureTurretManned(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorTurretManned") {
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
}
