/*
 * Construction passes the creature's type bits and actor name to the base.
 */
#include "game/actors/GM_CreatureBossGaleth.h"

gmCreatureBossGaleth::gmCreatureBossGaleth(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorBossGaleth") {}
