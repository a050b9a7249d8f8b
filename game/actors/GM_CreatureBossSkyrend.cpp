/*
 * Adds no set-up beyond the type bits and actor name given to the base.
 */
#include "game/actors/GM_CreatureBossSkyrend.h"

gmCreatureBossSkyrend::gmCreatureBossSkyrend(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorBossSkyrend") {}
