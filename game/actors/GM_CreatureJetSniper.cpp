/*
 * Leaves all set-up to the base, given type bits and actor name.
 */
#include "game/actors/GM_CreatureJetSniper.h"

gmCreatureJetSniper::gmCreatureJetSniper(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorJetSniper") {}
