#include "game/actors/GM_CreatureSentryDrone.h"

gmCreatureSentryDrone::gmCreatureSentryDrone(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
