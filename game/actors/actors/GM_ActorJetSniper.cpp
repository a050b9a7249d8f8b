/*
 * Keeps one shared data object for the type: repeated startups leave it alone, and shutdown nulls
 * it so a later startup builds it anew.
 */
#include "game/actors/actors/GM_ActorJetSniper.h"

#include "game/actors/actors/GM_ActorTypeStaticData.h"

int g_gmActorJetSniper_ShootAnimID = -1;

gmActorTypeStaticData* gmActorJetSniper::s_staticData = nullptr;

void gmActorJetSniper::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorJetSniper");
}

void gmActorJetSniper::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}
