/*
 * Builds the gun creature from its object, naming gmActorTurretHulloxGuns for it.
 */
#include "game/actors/GM_CreatureTurretHulloxGuns.h"

gmCreatureTurretHulloxGuns::gmCreatureTurretHulloxGuns(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorTurretHulloxGuns") {}
