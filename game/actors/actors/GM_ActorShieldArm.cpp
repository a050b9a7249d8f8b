/*
 * Makes the type's shared data on the first startup only; shutdown deletes it and clears the
 * pointer for reuse.
 */
#include "game/actors/actors/GM_ActorShieldArm.h"

#include "game/actors/actors/GM_ActorTypeStaticData.h"

gmActorTypeStaticData* gmActorShieldArm::s_staticData = nullptr;

void gmActorShieldArm::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorShieldArm");
}

void gmActorShieldArm::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}
