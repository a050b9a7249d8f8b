#include "game/actors/GM_CreatureTurretManned.h"

gmCreatureTurretManned::gmCreatureTurretManned(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorTurretManned") {}
