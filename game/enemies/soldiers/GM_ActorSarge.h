// The sergeant's body, on the soldiers' body: his own figure ("AnimProto_Sarge" with the set
// "AnimSourceSet_Sarge", from "animation/Sarge.zip") moved by his 41-row animation table through his mixer, a
// missile launcher on his shoulder pack ("MissileSarge") and a flare launcher in his left hand ("Flare"), and
// the widest set of commands of any soldier: he walks, runs and shuffles, jumps and drops from the sky, thrusts
// his sword (the punch, with its trail from the sword-trail pool), charges, lunges, leaps, flanks and strikes
// barrages with it, rolls, blocks (a reflecting sphere of radius 5.5 at his model centre, live only while the
// block is held and he is not dying), fires looping missile volleys, signals with a flare, orders his squad
// and calls in reinforcements; he searches, flinches, is knocked down and gets up, and dies as a ragdoll.
#pragma once
#include "game/actors/animation/GM_AnimData.h"
#include "game/enemies/soldiers/GM_ActorShadeling.h"

#include <cstdint>

class gmActorSargeStaticData;
class gmActorWeaponBallistic;
class gmAttackLooping;
class gmCommand_TriggerLinkedCreatures;
class gmDismemberSetup;
class gmMeleeBarrageCommand;
class gmMeleeFlankCommand;
class gmMeleeSwordChargeCommand;
class gmMeleeSwordJumpCommand;
class gmMeleeSwordLungeCommand;
class gmShadelingShieldStaticData;
class gmShuffleBiped;
class gmSignalFlareCommand;
class gmSimpleAnim;
class gmTumbleRollCommand;
class plCollisionHelper;
class utSteeringPath_StaticData;
struct gmMeleeBarragePublicData;
struct gmMeleeFlankPublicData;
struct gmMeleeSwordChargePublicData;
struct gmMeleeSwordJumpPublicData;
struct gmMeleeSwordLungePublicData;
struct gmSimpleAnimStaticData;
struct gmTumbleRollPublicData;

class gmActorSarge : public gmActorShadeling {
 public:
  static constexpr const char* c_typeName = "gmActorSarge";
  static constexpr const char* c_prototypeName = "AnimProto_Sarge";
  static constexpr const char* c_sourceSetName = "AnimSourceSet_Sarge";
  static constexpr const char* c_mixerSourceSet = "Sarge";
  static constexpr const char* c_gunNodeName = "Gun_geo";
  static constexpr const char* c_headNodeName = "Head_geo";
  static constexpr const char* c_swordNodeName = "Blade1_geo";
  static constexpr const char* c_leftHandNodeName = "LHand";
  static constexpr const char* c_missilePackNodeName = "RBicep";
  static constexpr const char* c_explosionSetupName = "Sarge";
  static constexpr float c_shadowSpotSize = 3.0f;
  // The block: a sphere at the model centre with the reflecting material.
  static constexpr float c_blockRadius = 5.5f;
  static constexpr std::uint64_t c_dyingFlag = 0x2000ull;

  enum Anim : int {
    Anim_Run = 0,
    Anim_Neutral = 1,
    Anim_MeleeShuffle2 = 2,
    Anim_MeleeShuffle3 = 3,
    Anim_MeleeShuffle4 = 4,
    Anim_Walk = 5,
    Anim_Search = 6,
    Anim_AlertLeft = 7,
    Anim_AlertRight = 8,
    Anim_Alert1 = 9,
    Anim_JumpTakeOff = 10,
    Anim_JumpArc = 11,
    Anim_JumpLand = 12,
    Anim_BlockUp = 13,
    Anim_BlockIdle = 14,
    Anim_MeleeShuffle = 15,
    Anim_MeleeThrust = 16,
    Anim_MeleeFinish = 17,
    Anim_StrafeR = 18,
    Anim_StrafeL = 19,
    Anim_MissileShoot1 = 20,
    Anim_MissileShoot = 21,
    Anim_GetBackUpF = 22,
    Anim_GetBackUpB = 23,
    Anim_Flare = 24,
    Anim_ImpactFront = 25,
    Anim_ImpactRear = 26,
    Anim_ImpactL = 27,
    Anim_ImpactR = 28,
    Anim_RollLeft = 29,
    Anim_RollRight = 30,
    Anim_ShuffleStraight1 = 31,
    Anim_ShuffleStraight2 = 32,
    Anim_ShuffleSide1 = 33,
    Anim_ShuffleSide2 = 34,
    Anim_NeutralHalt = 35,
    Anim_AlertPoint = 36,
    Anim_MeleeBarrage = 37,
    Anim_MeleeFlankLeft = 38,
    Anim_MeleeFlankRight = 39,
    Anim_BlockImpact = 40,
    Anim_Count = 41
  };
  static const gmAnimData c_animTable[Anim_Count];
  // Every row but 18, 19, 20 and 39.
  static constexpr std::uint64_t c_supportedAnims = 0x17FFFE3FFFFull;
  static constexpr int c_ragdollSlot = 2;
  static constexpr int c_explosionSlot = 1;

  // The commands GetCommand answers.
  enum Command : int {
    Command_SignalFlare = 16,
    Command_Reinforcements = 17,
    Command_SwordCharge = 31,
    Command_SwordLunge = 32,
    Command_Unused = 33,
    Command_Punch = 34,
    Command_SwordLeap = 35,
    Command_FlankLeft = 36,
    Command_FlankRight = 37,
    Command_Barrage = 38,
    Command_TumbleRoll = 39,
    Command_SquadHalt = 40,
    Command_SquadAttack = 41
  };

  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorSargeStaticData* GetStaticDataOfType() { return s_setupData; }
  static const utSteeringPath_StaticData* GetPatrolSteering() { return s_patrolSteeringData; }
  static const utSteeringPath_StaticData* GetAlertSteering() { return s_alertSteeringData; }
  static const utSteeringPath_StaticData* GetShuffleSteering() { return s_shuffleSteeringData; }
  static const gmMeleeSwordChargePublicData* GetSwordChargeData() { return s_meleeSwordChargeData; }
  static const gmMeleeSwordLungePublicData* GetSwordLungeData() { return s_meleeSwordLungeData; }
  static const gmMeleeSwordJumpPublicData* GetSwordLeapData() { return s_swordSlashDownData; }
  static const gmMeleeFlankPublicData* GetFlankLeftData() { return s_meleeFlankLeftData; }
  static const gmMeleeFlankPublicData* GetFlankRightData() { return s_meleeFlankRightData; }
  static const gmMeleeBarragePublicData* GetBarrageData() { return s_meleeBarrageData; }
  static const gmTumbleRollPublicData* GetTumbleRollData() { return s_tumbleRollData; }
  static const gmShadelingShieldStaticData* GetShieldData() { return s_shieldData; }

  gmActorSarge();
  ~gmActorSarge() override;

  void Startup() override;
  void Update(float dt) override;
  // Null for an index outside its table; 33 stops the program (an index no caller may ask for).
  gmCommandBase* GetCommand(CommandIndex index) override;
  gmCommandBase* GetShuffleCommand() override;
  // The looping missile attack for every kind.
  gmCommandBase* GetAttackCommand(int index) override;
  // His punch is reached through GetCommand(34) only.
  gmCommandBase* GetPunchCommand() override { return nullptr; }
  gmCommandBase* GetTumbleRollCommand() override;
  void UpdateAnimations(float dt) override;
  std::uint64_t GetSupportedAnimIDs() const override { return c_supportedAnims; }
  void SetupCommands() override;
  void SetupWeapons() override;
  float GetMoveAnimWeight() override { return 0.0f; }
  int GetAnim(int index) override;
  void StartAnim(int index, float blend, bool loop) override;
  void StopAnim(int index) override;
  bool IsDead() const override { return DeadOnceItsDeathHasPlayed(); }

  gmActorWeapon* GetMissileLauncher() const { return m_missileLauncher; }
  gmActorWeaponBallistic* GetFlareLauncher() const { return m_flareLauncher; }
  gmAttackLooping* GetLoopingAttack() const { return m_loopingAttack; }
  gmPunchCommand* GetSwordThrust() const { return m_punchCommand; }
  const plCollisionHelper* GetBlockCollision() const { return m_blockCollision; }
  bool IsBlockLive() const { return m_blockLive; }

 protected:
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;
  void DoUninitialise() override;
  anAnimationActor* MakeAnimationActor() override;
  anAnimationActorNodeData* GetMainWeaponNode() const override;

 private:
  void SetBlockLive(bool live);

  static gmActorSargeStaticData* s_setupData;
  static gmDismemberSetup* s_explosionSetup;
  static utSteeringPath_StaticData* s_patrolSteeringData;
  static utSteeringPath_StaticData* s_alertSteeringData;
  static utSteeringPath_StaticData* s_shuffleSteeringData;
  static gmMeleeSwordChargePublicData* s_meleeSwordChargeData;
  static gmMeleeSwordLungePublicData* s_meleeSwordLungeData;
  static gmMeleeSwordJumpPublicData* s_swordSlashDownData;
  static gmMeleeFlankPublicData* s_meleeFlankLeftData;
  static gmMeleeFlankPublicData* s_meleeFlankRightData;
  static gmMeleeBarragePublicData* s_meleeBarrageData;
  static gmTumbleRollPublicData* s_tumbleRollData;
  static gmSimpleAnimStaticData* s_squadHaltOrderData;
  static gmSimpleAnimStaticData* s_squadAttackOrderData;
  static gmShadelingShieldStaticData* s_shieldData;

  gmShuffleBiped* m_shuffleCommand = nullptr;
  gmActorWeapon* m_missileLauncher = nullptr;
  gmActorWeaponBallistic* m_flareLauncher = nullptr;
  gmAttackLooping* m_loopingAttack = nullptr;
  gmCommand_TriggerLinkedCreatures* m_reinforcementCommand = nullptr;
  gmSignalFlareCommand* m_flareCommand = nullptr;
  gmMeleeSwordChargeCommand* m_swordChargeCommand = nullptr;
  gmMeleeSwordLungeCommand* m_swordLungeCommand = nullptr;
  gmMeleeSwordJumpCommand* m_swordLeapCommand = nullptr;
  gmMeleeFlankCommand* m_flankLeftCommand = nullptr;
  gmMeleeFlankCommand* m_flankRightCommand = nullptr;
  gmMeleeBarrageCommand* m_barrageCommand = nullptr;
  gmTumbleRollCommand* m_tumbleRollCommand = nullptr;
  gmSimpleAnim* m_squadHaltCommand = nullptr;
  gmSimpleAnim* m_squadAttackCommand = nullptr;
  plCollisionHelper* m_blockCollision = nullptr;
  bool m_blockLive = false;
};
