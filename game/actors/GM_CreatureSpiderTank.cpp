#include "game/actors/GM_CreatureSpiderTank.h"

gmCreatureSpiderTank::gmCreatureSpiderTank(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
