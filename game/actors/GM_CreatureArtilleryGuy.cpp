#include "game/actors/GM_CreatureArtilleryGuy.h"

gmCreatureArtilleryGuy::gmCreatureArtilleryGuy(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
