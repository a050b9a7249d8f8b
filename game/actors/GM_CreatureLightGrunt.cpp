#include "game/actors/GM_CreatureLightGrunt.h"

gmCreatureLightGrunt::gmCreatureLightGrunt(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorLightGrunt") {}
