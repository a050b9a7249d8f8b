/*
 * Makes the drop ship's shared type data once and, by clearing the pointer at shutdown, allows
 * another startup.
 */
#include "game/actors/actors/GM_ActorDropShip.h"

#include "game/actors/actors/GM_ActorTypeStaticData.h"

gmActorTypeStaticData* gmActorDropShip::s_staticData = nullptr;

void gmActorDropShip::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorDropShip");
}

void gmActorDropShip::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}
