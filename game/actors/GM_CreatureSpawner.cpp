/*
 * Constructs a plain base creature that carries only its type bits.
 */
#include "game/actors/GM_CreatureSpawner.h"

gmCreatureSpawner::gmCreatureSpawner(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
