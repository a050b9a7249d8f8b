#include "game/actors/GM_CreatureWarpGate.h"

gmCreatureWarpGate* gmCreatureWarpGate::s_activeWarpGate = nullptr;

gmCreatureWarpGate::gmCreatureWarpGate(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}
