#include "game/actors/GM_CreatureMediumGrunt.h"

gmCreatureMediumGrunt::gmCreatureMediumGrunt(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorMediumGrunt") {}
