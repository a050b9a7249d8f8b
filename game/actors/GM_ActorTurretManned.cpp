/*
 * Builds the type's shared data on the first startup and frees it at shutdown, nulling the pointer
 * so that a later startup can build it again.
 */
#include "game/actors/GM_ActorTurretManned.h"

#include "game/actors/GM_ActorTypeStaticData.h"

gmActorTypeStaticData* gmActorTurretManned::s_staticData = nullptr;

void gmActorTurretManned::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorTurretManned");
}

void gmActorTurretManned::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}
