/*
 * Gives the creature base no data object, only this type's bits.
 */
#include "game/actors/GM_SidekickCreature.h"

gmSidekickCreature::gmSidekickCreature() : gmCreatureBase(nullptr, c_creatureType) {}
