#include "game/actors/GM_ActorJetBike.h"

#include "game/actors/GM_ActorTypeStaticData.h"

gmActorTypeStaticData* gmActorJetBike::s_staticData = nullptr;

void gmActorJetBike::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorJetBike");
}

void gmActorJetBike::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}
