#include "game/actors/creatures/GM_CreatureTurretHulloxGuns.h"

#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"

gmCreatureTurretHulloxGuns::gmCreatureTurretHulloxGuns(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorTurretHulloxGuns") {
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
}
