#include "game/actors/GM_CreatureDropShip.h"

gmCreatureDropShip::gmCreatureDropShip(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
