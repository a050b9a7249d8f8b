#include "game/actors/creatures/GM_CreatureDropShip.h"

gmCreatureDropShip::gmCreatureDropShip(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
