#include "game/actors/GM_CreatureHeavyGrunt.h"

gmCreatureHeavyGrunt::gmCreatureHeavyGrunt(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
