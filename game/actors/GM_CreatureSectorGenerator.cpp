/*
 * Constructs a plain base creature that carries only its type bits.
 */
#include "game/actors/GM_CreatureSectorGenerator.h"

gmCreatureSectorGenerator::gmCreatureSectorGenerator(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
