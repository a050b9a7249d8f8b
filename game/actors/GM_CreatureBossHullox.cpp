/*
 * Hands the base constructor its type bits and actor name, nothing more.
 */
#include "game/actors/GM_CreatureBossHullox.h"

gmCreatureBossHullox::gmCreatureBossHullox(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorBossHullox") {}
