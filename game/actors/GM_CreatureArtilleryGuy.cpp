/*
 * Ties the creature type to the "gmActorArtilleryGuy" pool.
 */
#include "game/actors/GM_CreatureArtilleryGuy.h"

gmCreatureArtilleryGuy::gmCreatureArtilleryGuy(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorArtilleryGuy") {}
