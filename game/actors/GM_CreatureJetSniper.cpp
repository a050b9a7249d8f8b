#include "game/actors/GM_CreatureJetSniper.h"

gmCreatureJetSniper::gmCreatureJetSniper(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
