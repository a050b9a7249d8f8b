#include "game/actors/GM_CreatureShieldArm.h"

gmCreatureShieldArm::gmCreatureShieldArm(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorShieldArm") {}
