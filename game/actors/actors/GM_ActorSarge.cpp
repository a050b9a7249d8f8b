/*
 * Adds a tumble roll to the grunt's body and keeps the type's shared data from startup to
 * shutdown.
 */
#include "game/actors/actors/GM_ActorSarge.h"

#include "game/actors/actors/GM_ActorTypeStaticData.h"
#include "game/ai/commands/GM_TumbleRollCommand.h"

gmActorTypeStaticData* gmActorSarge::s_staticData = nullptr;

void gmActorSarge::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorSarge");
}

void gmActorSarge::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}

void gmActorSarge::Startup() {
  // The grunt's body is started first, then the roll is added to its commands.
  gmActorGruntForm::Startup();
  m_tumbleRoll = new gmTumbleRollCommand(this);
  AddCommand(m_tumbleRoll);
}

gmCommandBase* gmActorSarge::GetTumbleRollCommand() {
  return m_tumbleRoll;
}
