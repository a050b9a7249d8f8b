#include "game/actors/GM_PickupPlaced.h"

gmPickupPlaced::gmPickupPlaced(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
