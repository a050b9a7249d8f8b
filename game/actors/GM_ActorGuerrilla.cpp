/*
 * Makes one set of shared data for the type, kept across repeated startups until shutdown deletes
 * and clears it.
 */
#include "game/actors/GM_ActorGuerrilla.h"

#include "game/actors/GM_ActorTypeStaticData.h"

gmActorTypeStaticData* gmActorGuerrilla::s_staticData = nullptr;

void gmActorGuerrilla::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorGuerrilla");
}

void gmActorGuerrilla::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}
