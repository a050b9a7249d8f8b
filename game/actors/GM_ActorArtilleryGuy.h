// The actor of the artillery soldier. Least form: the grunt's body (its gun standing in for the mortar), its
// own shared data; it can start a salvo while no salvo of its attack command runs.
#pragma once
#include "game/actors/GM_ActorGruntForm.h"

class gmActorArtilleryGuy : public gmActorGruntForm {
 public:
  gmActorArtilleryGuy() : gmActorGruntForm(s_staticData) {}

  bool CanStartAttack();

  // Builds the type's shared data and prototype animation actor; shutdown frees them.
  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorTypeStaticData* GetStaticDataOfType() { return s_staticData; }

 private:
  static gmActorTypeStaticData* s_staticData;
};
