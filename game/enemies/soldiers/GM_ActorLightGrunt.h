// The actor of the light clone soldier, on the soldiers' body: its own figure ("AnimProto_LightGrunt" with the
// set "AnimSourceSet_LightGrunt", from "animation/LightGrunt.zip") drawn under the creature partition and
// moved by its 24-row animation table through its mixer. It runs along paths on "RUN" (shooting on the run on
// "RUNSHOOT"), steered by its patrol record while not alert and its alert record while alert; shoots its main
// weapon, the energy blast "LaserLG" from its right forearm with an aim error of (20, 20, 5) scaled by the
// difficulty, in single shots or volleys on "SHOOT"; drops from the sky and jumps ("JUMPTAKEOFF", "JUMPARC",
// "JUMPLAND"); turns on the spot ("COMBATTURN180L", "COMBATTURN180R"); searches ("SEARCH", "ALERTLEFT",
// "ALERTRIGHT"); flinches by side ("IMPACTFRONT", "IMPACTREAR", "IMPACTL", "IMPACTR"); plays its alert
// ("ALERT1") with its exclamation; is knocked down and gets up ("GETBACKUPF", "GETBACKUPB"); idles on
// "NEUTRAL" (type 1, also as it is placed) or "MELEEIDLE" (type 2); and dies by its soldier's death:
// "JUMPLAND", a ragdoll, or a burst into limbs through its dismemberment "EXPLODE" (the setup "LightGrunt",
// asked for when the type starts). It has no punch, melee combo, evade, crouch or shield.
#pragma once
#include "game/enemies/soldiers/GM_ActorShadeling.h"
#include "game/actors/animation/GM_AnimData.h"
#include "sound/game/GM_SoundID.h"

class gmActorTypeStaticData;
class gmAnimationControllerRagdoll;
class gmDismemberSetup;
class utSteeringPath_StaticData;

class gmActorLightGrunt : public gmActorShadeling {
 public:
  // The run's footstep sound and its foot falls, as fractions of the cycle.
  static constexpr int c_footstepSound = gmSoundID_BadBot_Footstep_Heavy;
  static constexpr float c_footFalls[2] = {0.05f, 0.33f};
  // The alert's exclamation, played as the alert starts.
  static constexpr gmSoundID c_alertSound = gmSoundID_LightGrunt_Exclame;
  // The aim error of its gun before the difficulty scale.
  static constexpr float c_aimErrorX = 20.0f;
  static constexpr float c_aimErrorY = 20.0f;
  static constexpr float c_aimErrorZ = 5.0f;
  // Where its gun sits on the right forearm.
  static constexpr float c_gunOffsetX = 1.4f;
  static constexpr float c_gunOffsetY = 0.2f;
  static constexpr float c_gunOffsetZ = 0.15f;
  // The single shot's volleys and release time; the looping attack's release time.
  static constexpr int c_singleShots = 2;
  static constexpr float c_shotReleaseTime = 0.23f;
  // Its own figure: the prototype, its set and the set's name after "AnimSourceSet_"; the model centre (also
  // what others aim at), the gun forearm and the head.
  static constexpr const char* c_prototypeName = "AnimProto_LightGrunt";
  static constexpr const char* c_sourceSetName = "AnimSourceSet_LightGrunt";
  static constexpr const char* c_mixerSourceSet = "LightGrunt";
  static constexpr const char* c_gunNodeName = "RForeArm";
  static constexpr const char* c_headNodeName = "Head";
  // The rows of its animation table: the animation ids its commands are set with.
  enum Anim : int {
    Anim_Run = 0,
    Anim_Neutral = 1,
    Anim_RunShoot = 2,
    Anim_MeleeIdle = 3,
    Anim_CombatIdle = 4,
    Anim_Shoot = 5,
    Anim_CombatTurn180R = 6,
    Anim_CombatTurn180L = 7,
    Anim_Walk = 8,
    Anim_Search = 9,
    Anim_AlertLeft = 10,
    Anim_AlertRight = 11,
    Anim_ImpactFront = 12,
    Anim_ImpactRear = 13,
    Anim_ImpactLeft = 14,
    Anim_ImpactRight = 15,
    Anim_Alert1 = 16,
    Anim_JumpTakeOff = 17,
    Anim_JumpArc = 18,
    Anim_JumpLand = 19,
    Anim_MeleeIdle2 = 20,
    Anim_DrawGun = 21,
    Anim_GetBackUpFront = 22,
    Anim_GetBackUpBack = 23,
    Anim_Count = 24
  };
  static const gmAnimData c_animTable[Anim_Count];
  // Every row of its table.
  static constexpr std::uint64_t c_supportedAnims = 0x00FFFFFFull;

  gmActorLightGrunt();

  // Builds the type's shared data and prototype animation actor; shutdown frees them.
  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorTypeStaticData* GetStaticDataOfType() { return s_staticData; }
  // Its two steering records: patrolling (5.625 a second, turning at 2/3 pi) and alert (7.5, at 2.4 pi).
  static const utSteeringPath_StaticData& GetPatrolSteering();
  static const utSteeringPath_StaticData& GetAlertSteering();

  // The looping attack's release instant in "SHOOT".
  static constexpr float c_loopReleaseTime = 0.23f;
  // The death: "JUMPLAND", the ragdoll in procedural slot 2, the burst in slot 1; ragdolls of the creatures' pool.
  static constexpr int c_ragdollSlot = 2;
  static constexpr int c_explosionSlot = 1;
  static constexpr int c_ragdollPool = 1;
  static constexpr const char* c_explosionSetupName = "LightGrunt";
  // The landing sound's time into "JUMPLAND", after a jump or a drop.
  static constexpr float c_landingSoundTime = 0.1f;
  // Null while the level has no dismemberment setups.
  static gmDismemberSetup* GetExplosionSetup() { return s_explosionSetup; }

  ~gmActorLightGrunt() override;

  // The model and its mixer, then the weapons and the commands.
  void Startup() override;
  void SetupCommands() override;
  void SetupWeapons() override;
  // It has neither.
  gmCommandBase* GetPunchCommand() override { return nullptr; }
  gmCommandBase* GetMeleeComboCommand() override { return nullptr; }
  // (Its animations go through its mixer, none without the model.)
  std::uint64_t GetSupportedAnimIDs() const override { return c_supportedAnims; }

  // While its death plays it is not dead yet (the death marks it at the end); a body emptied some other way
  // (a script, the die action) is dead as soon as its health is gone.
  bool IsDead() const override { return DeadOnceItsDeathHasPlayed(); }
  gmShadelingDeath* GetShadelingDeath() const { return m_deathCommand; }
  // The animation actor's "ragdoll" controller, through the death; null before the body has one.
  gmAnimationControllerRagdoll* GetRagdollController() const;
  const gmActorTypeStaticData* GetTypeStaticData() const { return m_typeData; }

 protected:
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;
  void DoUninitialise() override;
  // Its own model; a bare node when the level has none.
  anAnimationActor* MakeAnimationActor() override;
  // Its gun forearm ("RForeArm"), else the grunt body's.
  anAnimationActorNodeData* GetMainWeaponNode() const override;

 private:
  static gmActorTypeStaticData* s_staticData;
  static gmDismemberSetup* s_explosionSetup;
  const gmActorTypeStaticData* m_typeData;
};
