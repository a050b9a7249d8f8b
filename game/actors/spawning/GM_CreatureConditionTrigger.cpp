#include "game/actors/spawning/GM_CreatureConditionTrigger.h"

gmCreatureConditionTrigger::gmCreatureConditionTrigger(const dbObject* object)
    : gmCreatureBase(object, c_creatureType) {}
