// The actor of the light clone soldier, on the soldiers' body: the grunt's model and its own shared data, a
// walk along paths (the grunt's "WALK" as its cycle, a footstep trigger at each foot fall) for patrol and
// alert alike, the grunt body's idle, alert, punch and gun, and as its attack command 1 a looping attack with
// its main weapon, the energy blast "LaserLG" (a volley at "wave", with a mixer). It dies by its soldier's
// death: "DIE", a ragdoll, or a burst into limbs through its dismemberment "EXPLODE" (the setup "LightGrunt",
// asked for when the type starts).
#pragma once
#include "game/enemies/soldiers/GM_ActorShadeling.h"
#include "sound/game/GM_SoundID.h"

class gmActorTypeStaticData;
class gmAnimationControllerRagdoll;
class gmDismemberSetup;
class utSteeringPath_StaticData;

class gmActorLightGrunt : public gmActorShadeling {
 public:
  // The walk: 2 units a second, turning at up to 2 turns a second.
  static constexpr float c_walkSpeed = 2.0f;
  static constexpr float c_walkTurnRate = 12.0f;
  // The footstep sound (the light soldiers' footstep).
  static constexpr int c_footstepSound = gmSoundID_BadBot_Footstep_Light;
  // Every row of the grunt body's animation table.
  static constexpr std::uint64_t c_supportedAnims = 0xFull;

  gmActorLightGrunt();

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
  // The hit reaction's flinches ("IMPACTFRONT", "IMPACTREAR", "IMPACTL", "IMPACTR") and the knock-down's get-ups
  // ("GETBACKUPF", "GETBACKUPB") and reset ("MELEEIDLE") in the soldier's animation table.
  static constexpr int c_impactFrontAnim = 12;
  static constexpr int c_impactRearAnim = 13;
  static constexpr int c_impactLeftAnim = 14;
  static constexpr int c_impactRightAnim = 15;
  static constexpr int c_getUpFrontAnim = 22;
  static constexpr int c_getUpBackAnim = 23;
  static constexpr int c_knockDownResetAnim = 3;
  // The jump's and the drop's "JUMPTAKEOFF", "JUMPARC" and "JUMPLAND", and the landing sound's time in the last.
  static constexpr int c_jumpTakeOffAnim = 17;
  static constexpr int c_jumpArcAnim = 18;
  static constexpr int c_jumpLandAnim = 19;
  static constexpr float c_landingSoundTime = 0.1f;
  // Null while the level has no dismemberment setups.
  static gmDismemberSetup* GetExplosionSetup() { return s_explosionSetup; }

  ~gmActorLightGrunt() override;

  // The model and its mixer, then the weapons and the commands.
  void Startup() override;
  void SetupCommands() override;
  std::uint64_t GetSupportedAnimIDs() const override { return c_supportedAnims; }
  void UpdateAnimations(float dt) override;
  // Its animations go through its mixer (none without the model).
  float GetMoveAnimWeight() override { return 0.0f; }
  int GetAnim(int index) override;
  void StartAnim(int index, float blend, bool loop) override;
  void StopAnim(int index) override;

  gmAttackLooping* GetLoopingAttack() const;
  // While its death plays it is not dead yet (the death marks it at the end); a body emptied some other way
  // (a script, the die action) is dead as soon as its health is gone.
  bool IsDead() const override;
  gmShadelingDeath* GetShadelingDeath() const { return m_deathCommand; }
  // The animation actor's "ragdoll" controller, through the death; null before the body has one.
  gmAnimationControllerRagdoll* GetRagdollController() const;
  const gmActorTypeStaticData* GetTypeStaticData() const { return m_typeData; }

 protected:
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;
  void DoUninitialise() override;
  // The grunt's model; a bare node when the level has none.
  anAnimationActor* MakeAnimationActor() override;
  // The grunt body's right forearm.
  anAnimationActorNodeData* GetMainWeaponNode() const override;

 private:
  static gmActorTypeStaticData* s_staticData;
  static gmDismemberSetup* s_explosionSetup;
  const gmActorTypeStaticData* m_typeData;
};
