/*
 * Builds the heavy grunt's shared data once at start-up and frees it at shutdown, ready to be
 * built again.
 */
#include "game/actors/actors/GM_ActorHeavyGrunt.h"

#include "game/actors/actors/GM_ActorTypeStaticData.h"

gmActorTypeStaticData* gmActorHeavyGrunt::s_staticData = nullptr;

void gmActorHeavyGrunt::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorHeavyGrunt");
}

void gmActorHeavyGrunt::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}
