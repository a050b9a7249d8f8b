#include "game/actors/GM_CreatureBossSkyrend.h"

gmCreatureBossSkyrend::gmCreatureBossSkyrend(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
