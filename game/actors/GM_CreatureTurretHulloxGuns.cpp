#include "game/actors/GM_CreatureTurretHulloxGuns.h"

gmCreatureTurretHulloxGuns::gmCreatureTurretHulloxGuns(const dbObject* object)
    : gmCreatureBase(object, c_creatureType) {}
