/*
 * Holds one shared data record for the type; clearing the pointer on shutdown lets a later startup
 * build it again.
 */
#include "game/actors/actors/GM_ActorSpiderTank.h"

#include "game/actors/actors/GM_ActorTypeStaticData.h"

gmActorTypeStaticData* gmActorSpiderTank::s_staticData = nullptr;

void gmActorSpiderTank::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorSpiderTank");
}

void gmActorSpiderTank::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}
