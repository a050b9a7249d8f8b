/*
 * Holds the type's single shared data object, made once at startup and nulled at shutdown to allow
 * another startup.
 */
#include "game/actors/actors/GM_ActorSentryDrone.h"

#include "game/actors/actors/GM_ActorTypeStaticData.h"

gmActorTypeStaticData* gmActorSentryDrone::s_staticData = nullptr;

void gmActorSentryDrone::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorSentryDrone");
}

void gmActorSentryDrone::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}
