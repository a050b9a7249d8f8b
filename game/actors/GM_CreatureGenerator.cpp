#include "game/actors/GM_CreatureGenerator.h"

gmCreatureGenerator::gmCreatureGenerator(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
