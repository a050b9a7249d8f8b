// The actor of the light clone soldier: the grunt's body, its own shared data, a walk along paths (the
// grunt's "WALK" as its cycle, a footstep trigger at each foot fall), and as its attack command 1 a looping
// attack with the body's gun, the energy blast "LaserLG" (a volley at "wave", with a mixer). It dies by its
// soldier's death: "DIE", a ragdoll, or a burst into limbs through its dismemberment "EXPLODE" (the setup
// "LightGrunt", asked for when the type starts).
#pragma once
#include "game/actors/actors/GM_ActorGruntForm.h"
#include "sound/game/GM_SoundID.h"

class gmAnimationControllerRagdoll;
class gmAttackLooping;
class gmDismemberSetup;
class gmMoveBiped;
class gmShadelingDeath;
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
  // The death: "DIE", the ragdoll in procedural slot 2, the burst in slot 1; ragdolls of the creatures' pool.
  static constexpr int c_ragdollSlot = 2;
  static constexpr int c_explosionSlot = 1;
  static constexpr int c_ragdollPool = 1;
  static constexpr const char* c_explosionSetupName = "LightGrunt";
  static constexpr const char* c_explosionEffect = "BadBot Explosion";
  static constexpr const char* c_limbEffect = "BadBot Limb Detach";
  // Null while the level has no dismemberment setups.
  static gmDismemberSetup* GetExplosionSetup() { return s_explosionSetup; }

  ~gmActorLightGrunt() override;

  void Startup() override;
  gmCommandBase* GetMoveCommand() override;
  // The looping attack at 1, the grunt's gun at any other index.
  gmCommandBase* GetAttackCommand(int index) override;
  gmAttackLooping* GetLoopingAttack() const { return m_loop; }
  gmCommandBase* GetDeathCommand() override;
  // While its death plays it is not dead yet (the death marks it at the end); a body emptied some other way
  // (a script, the die action) is dead as soon as its health is gone.
  bool IsDead() const override;
  gmShadelingDeath* GetShadelingDeath() const { return m_death; }
  // The animation actor's "ragdoll" controller, through the death; null before the body has one.
  gmAnimationControllerRagdoll* GetRagdollController() const;

 protected:
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;

 private:
  static gmActorTypeStaticData* s_staticData;
  static gmDismemberSetup* s_explosionSetup;
  gmMoveBiped* m_walk = nullptr;
  gmShadelingDeath* m_death = nullptr;
  gmAttackLooping* m_loop = nullptr;
};
