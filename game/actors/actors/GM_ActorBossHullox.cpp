/*
 * Keeps the shared type data of the Hullox actor: a repeated startup keeps the first block, and
 * shutdown clears the pointer.
 */
#include "game/actors/actors/GM_ActorBossHullox.h"

#include "game/actors/actors/GM_ActorTypeStaticData.h"

gmActorTypeStaticData* gmActorBossHullox::s_staticData = nullptr;

void gmActorBossHullox::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorBossHullox");
}

void gmActorBossHullox::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}
