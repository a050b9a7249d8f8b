// The actor of the ship-sized boss Hullox. Least form: the grunt's body, its own shared data.
#pragma once
#include "game/actors/actors/GM_ActorGruntForm.h"

class gmActorBossHullox : public gmActorGruntForm {
 public:
  gmActorBossHullox() : gmActorGruntForm(s_staticData) {}

  // Builds the type's shared data and prototype animation actor; shutdown frees them.
  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorTypeStaticData* GetStaticDataOfType() { return s_staticData; }

 private:
  static gmActorTypeStaticData* s_staticData;
};
