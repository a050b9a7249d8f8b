#include "game/actors/spawning/GM_TempCreatureBarrier.h"

gmTempCreatureBarrier::gmTempCreatureBarrier(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
