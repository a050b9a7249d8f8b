/*
 * Gives the boss Gravmaul its own block of shared type data, made on the first startup and cleared
 * at shutdown, and answers both changes of form with a note in the call record alone.
 */
#include "game/actors/actors/GM_ActorBossGravmaul.h"

#include "game/actors/actors/GM_ActorTypeStaticData.h"
#include "game/flow/executor/GM_CallRecord.h"

gmActorTypeStaticData* gmActorBossGravmaul::s_staticData = nullptr;

void gmActorBossGravmaul::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorBossGravmaul");
}

void gmActorBossGravmaul::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}

void gmActorBossGravmaul::StartTransformToVehicle(bool) {
  gmCallRecord::Note("gmActorBossGravmaul::StartTransformToVehicle");
}

void gmActorBossGravmaul::StartTransformToRobot(bool) {
  gmCallRecord::Note("gmActorBossGravmaul::StartTransformToRobot");
}
