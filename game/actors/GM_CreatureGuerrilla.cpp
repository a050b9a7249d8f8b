/*
 * Sets up an AI creature from its type bits and actor name.
 */
#include "game/actors/GM_CreatureGuerrilla.h"

gmCreatureGuerrilla::gmCreatureGuerrilla(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorGuerrilla") {}
