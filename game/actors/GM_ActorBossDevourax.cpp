/*
 * Builds the boss type's shared data once, however often startup runs, and frees it at shutdown so
 * a later startup can build it anew.
 */
#include "game/actors/GM_ActorBossDevourax.h"

#include "game/actors/GM_ActorTypeStaticData.h"

gmActorTypeStaticData* gmActorBossDevourax::s_staticData = nullptr;

void gmActorBossDevourax::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorBossDevourax");
}

void gmActorBossDevourax::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}
