#include "game/actors/GM_CreatureLightGrunt.h"

gmCreatureLightGrunt::gmCreatureLightGrunt(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
