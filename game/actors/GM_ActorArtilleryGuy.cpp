#include "game/actors/GM_ActorArtilleryGuy.h"

#include "game/actors/GM_ActorTypeStaticData.h"

gmActorTypeStaticData* gmActorArtilleryGuy::s_staticData = nullptr;

void gmActorArtilleryGuy::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorArtilleryGuy");
}

void gmActorArtilleryGuy::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}
