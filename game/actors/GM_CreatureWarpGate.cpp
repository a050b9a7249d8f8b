/*
 * Keeps the shared active-gate pointer, null at start, and notes each SpawnAtGate call in the call
 * record.
 */
#include "game/actors/GM_CreatureWarpGate.h"

#include "game/flow/GM_CallRecord.h"

gmCreatureWarpGate* gmCreatureWarpGate::s_activeWarpGate = nullptr;

gmCreatureWarpGate::gmCreatureWarpGate(const dbObject* object) : gmCreatureBase(object, c_creatureType) {}

void gmCreatureWarpGate::SpawnAtGate() { gmCallRecord::Note("gmCreatureWarpGate::SpawnAtGate"); }
