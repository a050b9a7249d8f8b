/*
 * Constructs a creature with its type bits and the name "gmActorSentryDrone".
 */
#include "game/actors/GM_CreatureSentryDrone.h"

gmCreatureSentryDrone::gmCreatureSentryDrone(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorSentryDrone") {}
