/*
 * Creates the type's shared data if there is none yet; shutdown deletes it and resets the pointer.
 */
#include "game/actors/GM_ActorSarge.h"

#include "game/actors/GM_ActorTypeStaticData.h"

gmActorTypeStaticData* gmActorSarge::s_staticData = nullptr;

void gmActorSarge::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorSarge");
}

void gmActorSarge::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}
