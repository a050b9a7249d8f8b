/*
 * Constructs a creature with its type bits and the name "gmActorSpiderTank".
 */
#include "game/actors/GM_CreatureSpiderTank.h"

gmCreatureSpiderTank::gmCreatureSpiderTank(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorSpiderTank") {}
