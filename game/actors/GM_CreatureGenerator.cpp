/*
 * Ties an optional named event to the generator's own death. The constructor binds the callback if
 * the data object names an event, initialising starts the wait, and uninitialising or dying ends
 * it.
 */
#include "game/actors/GM_CreatureGenerator.h"

#include "game/actors/GM_CreatureDB.h"
#include "game/actors/GM_ScriptRoutines.h"

gmCreatureGenerator::gmCreatureGenerator(const dbObject* object) : gmCreatureGeneratorBase(object, c_creatureType) {
  if (object == nullptr) return;
  static const qorString empty;
  const qorString& name = gmGetBrindleData(*object, gmCreatureDB::c_suicideEventName.c_str(), empty);
  // Without an event name the callback stays unbound, and the generator dies only by other means.
  if (!name.empty()) m_suicide.Initialise(name, this, &gmCreatureGenerator::SuicideEventCallBack);
}

gmCreatureGenerator::~gmCreatureGenerator() = default;

void gmCreatureGenerator::SuicideEventCallBack(gmEvent*) {
  Kill(false);
}

void gmCreatureGenerator::DoInitialise() {
  gmCreatureGeneratorBase::DoInitialise();
  m_suicide.Wait(true);
}

void gmCreatureGenerator::DoUninitialise() {
  // Unbound for good: the level is going, or the generator is being made again.
  m_suicide.Wait(false);
  gmCreatureGeneratorBase::DoUninitialise();
}

void gmCreatureGenerator::DoKill(bool announce) {
  // Ended before the base kill, so the event is no longer awaited while the generator dies.
  m_suicide.Wait(false);
  gmCreatureGeneratorBase::DoKill(announce);
}
