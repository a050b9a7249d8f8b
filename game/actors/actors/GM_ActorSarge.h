// The actor of the sergeant. Least form: the grunt's body, its own shared data, and its tumble roll.
#pragma once
#include "game/actors/actors/GM_ActorGruntForm.h"

class gmTumbleRollCommand;

class gmActorSarge : public gmActorGruntForm {
 public:
  gmActorSarge() : gmActorGruntForm(s_staticData) {}

  void Startup() override;
  gmCommandBase* GetTumbleRollCommand() override;

  // Builds the type's shared data and prototype animation actor; shutdown frees them.
  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorTypeStaticData* GetStaticDataOfType() { return s_staticData; }

 private:
  static gmActorTypeStaticData* s_staticData;
  gmTumbleRollCommand* m_tumbleRoll = nullptr;
};
