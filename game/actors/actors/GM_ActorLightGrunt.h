// The actor of the light clone soldier: the grunt's body, its own shared data, a walk along paths (the
// grunt's "WALK" as its cycle, a footstep trigger at each foot fall), and as its attack command 1 a looping
// attack with the body's gun, the energy blast "LaserLG" (a volley at "wave", with a mixer).
#pragma once
#include "game/actors/actors/GM_ActorGruntForm.h"
#include "sound/game/GM_SoundID.h"

class gmAttackLooping;
class gmMoveBiped;
class utSteeringPath_StaticData;

class gmActorLightGrunt : public gmActorGruntForm {
 public:
  // The walk: 2 units a second, turning at up to 2 turns a second.
  static constexpr float c_walkSpeed = 2.0f;
  static constexpr float c_walkTurnRate = 12.0f;
  // The footstep sound (the light soldiers' footstep).
  static constexpr int c_footstepSound = gmSoundID_BadBot_Footstep_Light;

  gmActorLightGrunt() : gmActorGruntForm(s_staticData) {}

  // Builds the type's shared data and prototype animation actor; shutdown frees them.
  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorTypeStaticData* GetStaticDataOfType() { return s_staticData; }
  static const utSteeringPath_StaticData& GetWalkTuning();

  // The looping attack's release instant in "wave".
  static constexpr float c_loopReleaseTime = 0.3f;

  void Startup() override;
  gmCommandBase* GetMoveCommand() override;
  // The looping attack at 1, the grunt's gun at any other index.
  gmCommandBase* GetAttackCommand(int index) override;
  gmAttackLooping* GetLoopingAttack() const { return m_loop; }

 protected:
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;

 private:
  static gmActorTypeStaticData* s_staticData;
  gmMoveBiped* m_walk = nullptr;
  gmAttackLooping* m_loop = nullptr;
};
