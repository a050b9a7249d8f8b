/*
 * Passes the placement object and the type bits to the base creature.
 */
#include "game/actors/creatures/GM_CreatureIceBerg.h"

gmCreatureIceBerg::gmCreatureIceBerg(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
