// The actor of the sentry drone. Least form: the grunt's body, its own shared data.
#pragma once
#include "game/actors/actors/GM_ActorGruntForm.h"

class gmActorSentryDrone : public gmActorGruntForm {
 public:
  gmActorSentryDrone() : gmActorGruntForm(s_staticData) {}

  // Builds the type's shared data and prototype animation actor; shutdown frees them.
  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorTypeStaticData* GetStaticDataOfType() { return s_staticData; }

 private:
  static gmActorTypeStaticData* s_staticData;
};
