#include "game/actors/GM_CreatureJetBike.h"

gmCreatureJetBike::gmCreatureJetBike(const dbObject* object) : gmCreatureAI(object, c_creatureType, "gmActorJetBike") {}
