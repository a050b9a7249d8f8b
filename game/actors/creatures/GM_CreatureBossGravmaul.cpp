/*
 * Builds a boss whose constructor hands the AI base its pool name and installs suspended patrol.
 */
#include "game/actors/creatures/GM_CreatureBossGravmaul.h"

#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"

gmCreatureBossGravmaul::gmCreatureBossGravmaul(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorBossGravmaul") {
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
}
