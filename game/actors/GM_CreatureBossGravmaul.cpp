#include "game/actors/GM_CreatureBossGravmaul.h"

gmCreatureBossGravmaul::gmCreatureBossGravmaul(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
