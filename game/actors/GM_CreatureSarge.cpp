#include "game/actors/GM_CreatureSarge.h"

gmCreatureSarge::gmCreatureSarge(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
