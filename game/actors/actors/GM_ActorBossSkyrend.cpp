/*
 * Keeps the boss Skyrend's shared type data and turns its orders into records: a change of form is
 * only noted, while a flight is noted and its target and stop flag are stored for the getters.
 */
#include "game/actors/actors/GM_ActorBossSkyrend.h"

#include "game/actors/actors/GM_ActorTypeStaticData.h"
#include "game/flow/executor/GM_CallRecord.h"

gmActorTypeStaticData* gmActorBossSkyrend::s_staticData = nullptr;

void gmActorBossSkyrend::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorBossSkyrend");
}

void gmActorBossSkyrend::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}

void gmActorBossSkyrend::StartTransformToVehicle(bool) {
  gmCallRecord::Note("gmActorBossSkyrend::StartTransformToVehicle");
}

void gmActorBossSkyrend::StartTransformToRobot(bool) {
  gmCallRecord::Note("gmActorBossSkyrend::StartTransformToRobot");
}

void gmActorBossSkyrend::FlyToPosition(const mlVector3D& destination, bool stopAtEnd) {
  gmCallRecord::Note("gmActorBossSkyrend::FlyToPosition");
  // A new order overwrites the last one; no queue of flights is kept.
  m_flightDestination = destination;
  m_stopAtEnd = stopAtEnd;
  m_pathActive = true;
}
