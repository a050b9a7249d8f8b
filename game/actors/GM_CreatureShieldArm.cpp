/*
 * Constructs a creature with its type bits and gives it a suspended patrol goal.
 */
#include "game/actors/GM_CreatureShieldArm.h"

#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"

gmCreatureShieldArm::gmCreatureShieldArm(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorShieldArm") {
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
}
