#include "game/actors/GM_CreatureBossGaleth.h"

gmCreatureBossGaleth::gmCreatureBossGaleth(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
