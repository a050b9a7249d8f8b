#include "game/actors/GM_CreatureMediumGrunt.h"

gmCreatureMediumGrunt::gmCreatureMediumGrunt(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
