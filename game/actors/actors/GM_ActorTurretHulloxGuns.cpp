#include "game/actors/actors/GM_ActorTurretHulloxGuns.h"

#include "game/actors/actors/GM_ActorTypeStaticData.h"

gmActorTypeStaticData* gmActorTurretHulloxGuns::s_staticData = nullptr;

void gmActorTurretHulloxGuns::StaticStartup() {
  if (s_staticData == nullptr) s_staticData = MakeStaticData("gmActorTurretHulloxGuns");
}

void gmActorTurretHulloxGuns::StaticShutdown() {
  delete s_staticData;
  s_staticData = nullptr;
}
