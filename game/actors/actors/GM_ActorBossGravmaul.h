// The actor of the boss Gravmaul. Least form: the grunt's body, its own shared data.
#pragma once
#include "game/actors/actors/GM_ActorGruntForm.h"

class gmActorBossGravmaul : public gmActorGruntForm {
 public:
  gmActorBossGravmaul() : gmActorGruntForm(s_staticData) {}

  // Builds the type's shared data and prototype animation actor; shutdown frees them.
  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorTypeStaticData* GetStaticDataOfType() { return s_staticData; }

  // Least form: the change of form is recorded, not played.
  void StartTransformToVehicle(bool fromJump) override;
  void StartTransformToRobot(bool fromJump) override;

 private:
  static gmActorTypeStaticData* s_staticData;
};
