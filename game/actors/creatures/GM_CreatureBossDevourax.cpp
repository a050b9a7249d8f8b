/*
 * Passes the placement object and the boss's type bits to the base creature.
 */
#include "game/actors/creatures/GM_CreatureBossDevourax.h"

gmCreatureBossDevourax::gmCreatureBossDevourax(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
