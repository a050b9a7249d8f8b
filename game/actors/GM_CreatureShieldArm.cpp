#include "game/actors/GM_CreatureShieldArm.h"

gmCreatureShieldArm::gmCreatureShieldArm(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
