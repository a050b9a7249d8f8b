#include "game/actors/creatures/GM_CreatureWarpGate.h"

#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/flow/executor/GM_CallRecord.h"

gmCreatureWarpGate* gmCreatureWarpGate::s_activeWarpGate = nullptr;
bool gmCreatureWarpGate::s_renderWarpGateEffect = false;
bool g_gmCloseWarpGateHack = false;

gmCreatureWarpGate::gmCreatureWarpGate(const dbObject* object) : gmCreatureBase(object, c_creatureType) {
  if (object == nullptr) return;
  m_gateNumber = gmGetBrindleData(*object, c_gateNumber, 0);
  m_alternativeDirectory = gmGetBrindleData(*object, c_alternativeDirectory, false);
}

void gmCreatureWarpGate::SpawnAtGate() { gmCallRecord::Note("gmCreatureWarpGate::SpawnAtGate"); }
