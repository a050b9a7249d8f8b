#include "game/actors/GM_ActorMediumGrunt.h"

#include "game/actors/GM_ActorTypeStaticData.h"

gmActorTypeStaticData* gmActorMediumGrunt::s_staticData = nullptr;

void gmActorMediumGrunt::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorMediumGrunt");
}

void gmActorMediumGrunt::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}
