#include "game/actors/spawning/GM_CreatureGenerator.h"

#include "game/actors/GM_CreatureDB.h"
#include "game/actors/commands/GM_ScriptRoutines.h"

gmCreatureGenerator::gmCreatureGenerator(const dbObject* object) : gmCreatureGeneratorBase(object, c_creatureType) {
  if (object == nullptr) return;
  static const qorString empty;
  m_suicideEventName = gmGetBrindleData(*object, gmCreatureDB::c_suicideEventName.c_str(), empty);
  BindSuicideEvent();
}

void gmCreatureGenerator::BindSuicideEvent() {
  if (!m_suicideEventName.empty() && !m_suicide.IsInitialised())
    m_suicide.Initialise(m_suicideEventName, this, &gmCreatureGenerator::SuicideEventCallBack);
}

gmCreatureGenerator::~gmCreatureGenerator() = default;

void gmCreatureGenerator::SuicideEventCallBack(gmEvent*) {
  Kill(false);
}

void gmCreatureGenerator::DoInitialise() {
  gmCreatureGeneratorBase::DoInitialise();
  // Spawned again after an uninitialise (a level reset): bound anew, so its suicide event still kills it.
  BindSuicideEvent();
  m_suicide.Wait(true);
}

void gmCreatureGenerator::DoUninitialise() {
  // Unbound (and no longer waiting) while the generator is out of the level.
  m_suicide.UnInitialise();
  gmCreatureGeneratorBase::DoUninitialise();
}

void gmCreatureGenerator::DoKill(bool announce) {
  m_suicide.Wait(false);
  gmCreatureGeneratorBase::DoKill(announce);
}
