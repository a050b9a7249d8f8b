#include "game/actors/GM_ActorLightGrunt.h"

#include "game/actors/GM_ActorTypeStaticData.h"

gmActorTypeStaticData* gmActorLightGrunt::s_staticData = nullptr;

void gmActorLightGrunt::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorLightGrunt");
}

void gmActorLightGrunt::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}
