#include "game/actors/GM_CreatureBossHullox.h"

gmCreatureBossHullox::gmCreatureBossHullox(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
