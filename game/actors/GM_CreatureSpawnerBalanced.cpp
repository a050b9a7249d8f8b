/*
 * Constructs a plain base creature that carries only its type bits.
 */
#include "game/actors/GM_CreatureSpawnerBalanced.h"

gmCreatureSpawnerBalanced::gmCreatureSpawnerBalanced(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
