#include "game/actors/GM_CreatureConditionTrigger.h"

gmCreatureConditionTrigger::gmCreatureConditionTrigger(const dbObject* object)
    : gmCreatureBase(object, c_creatureType) {}
