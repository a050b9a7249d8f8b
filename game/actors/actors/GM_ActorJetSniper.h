// The actor of the jet sniper (also the jet laser's). Least form: the grunt's body, its own shared data.
#pragma once
#include "game/actors/actors/GM_ActorGruntForm.h"

// The mixer index of the sniper's shooting animation, which its rifle's targeting beam goes dark for; -1 (no
// animation) until the sniper's animations are built.
extern int g_gmActorJetSniper_ShootAnimID;

class gmActorJetSniper : public gmActorGruntForm {
 public:
  gmActorJetSniper() : gmActorGruntForm(s_staticData) {}

  // Builds the type's shared data and prototype animation actor; shutdown frees them.
  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorTypeStaticData* GetStaticDataOfType() { return s_staticData; }

 private:
  static gmActorTypeStaticData* s_staticData;
};
