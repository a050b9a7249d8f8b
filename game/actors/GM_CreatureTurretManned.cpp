#include "game/actors/GM_CreatureTurretManned.h"

gmCreatureTurretManned::gmCreatureTurretManned(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
