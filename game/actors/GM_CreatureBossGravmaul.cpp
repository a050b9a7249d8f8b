/*
 * Construction only forwards the data object, type bits and actor name.
 */
#include "game/actors/GM_CreatureBossGravmaul.h"

gmCreatureBossGravmaul::gmCreatureBossGravmaul(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorBossGravmaul") {}
