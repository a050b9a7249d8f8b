/*
 * Constructs a creature with its type bits and the name "gmActorSarge".
 */
#include "game/actors/GM_CreatureSarge.h"

gmCreatureSarge::gmCreatureSarge(const dbObject* object) : gmCreatureAI(object, c_creatureType, "gmActorSarge") {}
