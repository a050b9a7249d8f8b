#include "game/actors/GM_CreatureHeavyGrunt.h"

gmCreatureHeavyGrunt::gmCreatureHeavyGrunt(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorHeavyGrunt") {}
