#include "game/actors/GM_CreatureJetBike.h"

gmCreatureJetBike::gmCreatureJetBike(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
