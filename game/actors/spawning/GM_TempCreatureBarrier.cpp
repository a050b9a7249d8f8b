#include "game/actors/GM_TempCreatureBarrier.h"

gmTempCreatureBarrier::gmTempCreatureBarrier(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
