/*
 * Builds a trigger as a plain creature carrying its type bit.
 */
#include "game/actors/GM_CreatureTrigger.h"

gmCreatureTrigger::gmCreatureTrigger(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
