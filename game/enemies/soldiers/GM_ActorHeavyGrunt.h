// The body of the heavy clone soldier, a big slow Shadeling, on the soldiers' body: its own figure
// ("AnimProto_HeavyGrunt" with the set "AnimSourceSet_HeavyGrunt", from "animation/HeavyGrunt.zip") moved by
// its 23-row animation table through its mixer. Its upper body ("Chest") turns towards its target on its own,
// at most 2 degrees an update; within 10 degrees it fires its right-forearm laser ("LaserHG", between 17 and
// 160 units) in bursts of four, and beyond 80 units (55 for model 1) it launches homing missiles
// ("MissileHG") from both shoulders while "MISSILESHOOT" plays. Its feet follow sloping ground (each foot's
// effector lifted or lowered, at most 0.1 an update; the hips come down for the lower foot and each knee bends
// so that its ankle reaches its effector); under half health it smokes ("BossDamageSmoke", thicker the
// lower its health). It walks ("WALK") while patrolling, runs ("RUNLOWER" under "RUNUPPER") when alert, and
// charges at 1.23 times that once enraged; it stomps in melee ("MELEESTOMP" from its left foot).
// A boss heavy soldier has 900 health (times the health multiplier), shows the boss gauge on view 0's HUD,
// keeps the heroes fighting a boss, and once its health is gone triggers the defeat cinema
// "CS_HeavyGruntDefeated" and frees the sidekick, once for each use of the body.
//
// Debug lines, with the creature's object id:
//   "gmActorHeavyGrunt: <id> burst <n> of 4 at (x, y), target <d> away"   (each laser shot of a burst)
//   "gmActorHeavyGrunt: <id> missiles at (x, y), target <d> away"          (each launch)
//   "gmActorHeavyGrunt: <id> smoke on <intensity>" / "... smoke off"
//   "gmActorHeavyGrunt: bodies with a turning chest, <n> effectors, missiles" (once a level, as the first starts)
//   "gmActorHeavyGrunt: <id> boss fight starts, health <h>" and "... defeated: cinema CS_HeavyGruntDefeated"
//   "gmActorHeavyGrunt: <id> legs at (x, y, z): right <c> left <c>, hips down <d>, knees <deg> <deg>" (each
//   change of the legs' pose by c_legReportStep)
#pragma once
#include "game/actors/animation/GM_AnimData.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/effects/parameters/GM_ValueParameter.h"
#include "game/enemies/soldiers/GM_ActorShadeling.h"
#include "game/enemies/soldiers/GM_ActorHeavyGruntStaticData.h"
#include "game/enemies/soldiers/GM_HeavyGruntLegIK.h"

#include <cstdint>

class anAnimationControllerProcedural;
class anAnimationProcedural;
class gmActorWeaponHoming;
class gmAttackHeavyGruntMissile;
class gmDataDrivenEffectInstance;
class gmDismemberSetup;
class gmHeavyGruntDeath;
class utSteeringPath_StaticData;

class gmActorHeavyGrunt : public gmActorShadeling {
 public:
  static constexpr const char* c_typeName = "gmActorHeavyGrunt";
  static constexpr const char* c_prototypeName = "AnimProto_HeavyGrunt";
  static constexpr const char* c_sourceSetName = "AnimSourceSet_HeavyGrunt";
  static constexpr const char* c_mixerSourceSet = "HeavyGrunt";
  static constexpr const char* c_targetNodeName = "Chest";
  static constexpr const char* c_gunNodeName = "RForeArm";
  static constexpr const char* c_headNodeName = "Head";
  static constexpr const char* c_upperBodyNodeName = "Chest";
  static constexpr const char* c_pelvisNodeName = "Pelvis";
  static constexpr const char* c_leftFootNodeName = "LFoot";
  static constexpr const char* c_rightFootNodeName = "RFoot";
  static constexpr const char* c_leftShoulderNodeName = "LUpperArm";
  static constexpr const char* c_rightShoulderNodeName = "RUpperArm";
  static constexpr const char* c_ikChainNames[gmActorHeavyGruntStaticData::c_limbCount] = {"RightLeg", "LeftLeg",
                                                                                           "RightArm", "LeftArm"};
  static constexpr const char* c_effectorNames[gmActorHeavyGruntStaticData::c_limbCount] = {"RAnkle", "LAnkle",
                                                                                            "RWrist", "LWrist"};
  // What bends the legs onto the ground: the hips come down, each thigh swings and each shin bends (in the
  // order of gmActorHeavyGruntStaticData's leg bones), by the leg solve (gmHeavyGruntLegIK).
  static constexpr const char* c_legBoneNames[gmActorHeavyGruntStaticData::c_legBoneCount] = {
      "Pelvis", "RightThigh", "RightShin", "LeftThigh", "LeftShin"};
  // The legs' bones: hip to knee, knee to ankle.
  static constexpr float c_thighLength = 0.6f;
  static constexpr float c_shinLength = 0.6f;
  // A change of the legs' pose by this much (in either correction or the hips) is told on the debug output.
  static constexpr float c_legReportStep = 0.05f;
  static constexpr const char* c_explosionSetupName = "HeavyGrunt";
  static constexpr const char* c_smokeEffectName = "BossDamageSmoke";
  static constexpr const char* c_defeatCinema = "CS_HeavyGruntDefeated";
  static constexpr float c_shadowSpotSize = 3.5f;
  // The laser's muzzle on the right forearm.
  static constexpr float c_laserOffsetX = 5.6f;
  static constexpr float c_laserOffsetY = 0.9f;
  static constexpr float c_laserOffsetZ = 0.6f;
  // The most the upper body turns in one update, and the legs' turn rate (radians a second).
  static constexpr float c_maxUpperBodyTurnRate = 0.0349066f;
  static constexpr float c_maxLowerBodyTurnRate = 0.872665f;
  // It shoots only with its upper body within this of the aim, and sees no turn below the dead zone.
  static constexpr float c_fireCone = 0.1745329f;
  static constexpr float c_turnDeadZone = 0.01f;
  // The aim is shifted this far against the chest's side (its gun sits to one side).
  static constexpr float c_aimSideShift = 4.5f;
  // The laser's band (squared distances) and the missiles' ranges.
  static constexpr float c_laserNearSquared = 289.0f;
  static constexpr float c_laserFarSquared = 25600.0f;
  static constexpr float c_missileRange = 80.0f;
  static constexpr float c_missileRangeModel1 = 55.0f;
  // Bursts: shots, the recovery after one, the time between shots; enraged bosses fire faster.
  static constexpr int c_burstShots = 4;
  static constexpr float c_burstRecovery = 2.7f;
  static constexpr float c_burstRecoveryEnraged = 3.8f;
  static constexpr float c_laserInterval = 0.6f;
  static constexpr float c_laserIntervalEnraged = 0.45f;
  static constexpr float c_missileInterval = 6.0f;
  // Seconds since it last knew where the player was: under the first the missiles wait no longer than
  // c_missileInterval, past the second its waits grow, past the third it holds its fire.
  static constexpr float c_freshKnowledge = 0.5f;
  static constexpr float c_staleKnowledge = 2.0f;
  static constexpr float c_lostKnowledge = 10.0f;
  // Leg placement: the most an ankle's correction moves in one update.
  static constexpr float c_legCorrectionStep = 0.1f;
  // The aim's fade while idle or searching.
  static constexpr float c_aimFadeTime = 1.5f;
  // The upper-body run or missile blend's rise time.
  static constexpr float c_runUpperRiseTime = 0.3f;
  // A boss: its health before the multiplier.
  static constexpr float c_bossHealth = 900.0f;
  // Under this fraction of its health it smokes, up to this intensity.
  static constexpr float c_smokeBelow = 0.5f;
  static constexpr int c_smokeMaxIntensity = 50;
  // The kamikaze run's speed against the alert run's.
  static constexpr float c_kamikazeSpeedFactor = 1.23f;
  // The missile launch instants into "MISSILESHOOT".
  static constexpr float c_rightLauncherTime = 2.31f;
  static constexpr float c_leftLauncherTime = 2.74f;
  // The landing pose held while it drops: this far into "JUMPLAND".
  static constexpr float c_dropPoseTime = 0.9f;
  // Procedural slots: the burst into limbs and the chest.
  static constexpr int c_explosionSlot = 0;
  static constexpr int c_upperBodySlot = 1;
  // The chest's and the effectors' procedural layers.
  static constexpr int c_upperBodyLayer = 4;
  static constexpr int c_effectorLayer = 8;

  enum Anim : int {
    Anim_Idle = 0, Anim_MeleeIdle = 1, Anim_DrawGun = 2, Anim_Shoot = 3, Anim_CombatTurn180R = 4,
    Anim_CombatTurn180L = 5, Anim_Walk = 6, Anim_Search = 7, Anim_AlertSearch = 8, Anim_ImpactFront = 9,
    Anim_ImpactRear = 10, Anim_ImpactL = 11, Anim_ImpactR = 12, Anim_Alert1 = 13, Anim_JumpTakeOff = 14,
    Anim_JumpArc = 15, Anim_JumpLand = 16, Anim_MeleeIdleLoop = 17, Anim_MeleeStomp = 18, Anim_DrawGun2 = 19,
    Anim_MissileShoot = 20, Anim_RunUpper = 21, Anim_RunLower = 22, Anim_Count = 23
  };
  static const gmAnimData c_animTable[Anim_Count];
  // Every row but 17 (the repeating "MELEEIDLE", whose clip row 1 already names).
  static constexpr std::uint64_t c_supportedAnims = 0x7DFFFFull;
  // The turn's melee animation: no row of the table, so a melee turn plays none.
  static constexpr int c_meleeTurnAnim = 29;

  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorHeavyGruntStaticData* GetStaticDataOfType() { return s_setupData; }
  static const utSteeringPath_StaticData& GetPatrolSteering();
  static const utSteeringPath_StaticData& GetAlertSteering();
  static const utSteeringPath_StaticData& GetKamikazeSteering();
  // Seconds of the current boss fight.
  static float GetFightTimer() { return s_fightTimer; }

  gmActorHeavyGrunt();
  ~gmActorHeavyGrunt() override;

  void Startup() override;
  void Update(float dt) override;
  void SetupWeapons() override;
  void SetupCommands() override;
  std::uint64_t GetSupportedAnimIDs() const override { return c_supportedAnims; }
  void UpdateAnimations(float dt) override;
  float GetMoveAnimWeight() override { return 0.0f; }
  int GetAnim(int index) override;
  void StartAnim(int index, float blend, bool loop) override;
  void StopAnim(int index) override;
  bool IsDead() const override { return DeadOnceItsDeathHasPlayed(); }
  // The patrol walk while not alert; alert, the kamikaze run for an enraged creature, else the alert run.
  void CorrectMoveCommand() override;
  gmCommandBase* GetMeleeComboCommand() override { return nullptr; }

  // What the tests and the creature read.
  bool IsBossBody() const;
  bool IsEnragedBoss() const;
  int GetShotsLeft() const { return m_shotsLeft; }
  float GetBurstRecovery() const { return m_burstRecovery; }
  float GetLaserInterval() const { return m_laserInterval; }
  float GetMissileInterval() const { return m_missileInterval; }
  float GetLaserTimer() const { return m_laserTimer; }
  float GetMissileTimer() const { return m_missileTimer; }
  float GetUpperBodyYawStep() const { return m_upperBodyYawStep; }
  int GetLaserShots() const { return m_laserShots; }
  int GetMissileLaunches() const { return m_missileLaunches; }
  int GetDefeatCinemas() const { return m_defeatCinemas; }
  bool IsSmokeActive() const { return m_smokeActive; }
  int GetSmokeIntensity() const { return m_smokeParameters.intensity; }
  // Null until the body's first use.
  const gmDataDrivenEffectInstance* GetSmokeEffect() const { return m_smokeEffect; }
  gmActorWeaponHoming* GetLeftLauncher() const { return m_leftLauncher; }
  gmActorWeaponHoming* GetRightLauncher() const { return m_rightLauncher; }
  gmAttackHeavyGruntMissile* GetMissileAttack() const { return m_missileAttack; }
  gmMoveCommand* GetKamikazeMoveCommand() const { return m_kamikazeMoveCommand; }
  gmMoveCommand* GetPatrolMoveCommand() const { return m_patrolMoveCommand; }
  gmMoveCommand* GetAlertMoveCommand() const { return m_alertMoveCommand; }
  anAnimationControllerProcedural* GetUpperBodyController() const { return m_upperBodyController; }
  float GetLegCorrection(int leg) const { return m_ik[leg].lastCorrection; }
  // One update's leg placement on ground of this normal: each leg's effector follows the ground under it (at
  // most c_legCorrectionStep further than before), then the legs bend to reach their effectors.
  void PlaceLegs(const mlVector3D& groundNormal);
  // The legs' last solve: hips lowered, each leg's thigh swing and knee bend.
  const gmHeavyGruntLegIK::Solution& GetLegSolution() const { return m_legSolution; }
  anAnimationControllerProcedural* GetLegBoneController(int bone) const { return m_legBones[bone]; }
  const mlVector3D& GetVisionDirection() const { return m_visionDirection; }
  // The chest's forward in the world: the turn and the fire cone measure against it.
  mlVector3D GetChestForward() const;

 protected:
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;
  void DoUninitialise() override;
  anAnimationActor* MakeAnimationActor() override;
  anAnimationActorNodeData* GetMainWeaponNode() const override;

 private:
  struct SmokeParameters {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmIntParameter intensity = 0;
  };
  struct IKRecord {
    anAnimationControllerProcedural* effector = nullptr;
    anAnimationActorNodeData* node = nullptr;
    float lastCorrection = 0.0f;
  };

  // The smoke's instance, once.
  void MakeSmoke();
  void UpdateBoss(float dt);
  // False: the heroes' Vitrion is spent, and the body does nothing more this frame.
  bool BossAllowsUpdate() const;
  void UpdateDropPose();
  // The chest's own Y axis in the world; the body's while the figure has no chest.
  mlVector3D GetChestAxisY() const;
  void UpdateAimAndFire(float dt);
  void UpdateLegs();
  void BendLegs();
  void ReportLegs();
  void UpdateRunUpperBlend(float dt);
  void UpdateSmoke();
  void UpdateVisionDirection();
  int Id() const;
  anAnimationActorNodeData* Node(std::int16_t index) const;

  static gmActorHeavyGruntStaticData* s_setupData;
  static gmDismemberSetup* s_explosionSetup;
  static anAnimationProcedural* s_upperBodySource;
  static anAnimationProcedural* s_effectorSources[gmActorHeavyGruntStaticData::c_limbCount];
  static anAnimationProcedural* s_legBoneSources[gmActorHeavyGruntStaticData::c_legBoneCount];
  static float s_fightTimer;
  static bool s_reportedStartup;

  anAnimationControllerProcedural* m_upperBodyController = nullptr;
  anAnimationActorNodeData* m_chestNode = nullptr;
  mlVector3D m_visionDirection = mlVector3D(1.0f, 0.0f, 0.0f);
  float m_laserTimer = 0.0f;
  float m_missileTimer = 0.0f;
  gmActorWeaponHoming* m_rightLauncher = nullptr;
  gmActorWeaponHoming* m_leftLauncher = nullptr;
  IKRecord m_ik[gmActorHeavyGruntStaticData::c_limbCount];
  anAnimationControllerProcedural* m_legBones[gmActorHeavyGruntStaticData::c_legBoneCount] = {};
  gmHeavyGruntLegIK::Solution m_legSolution;
  // The pose last told on the debug output: both corrections and the hips.
  float m_legReported[3] = {};
  gmAttackHeavyGruntMissile* m_missileAttack = nullptr;
  float m_laserInterval = 0.0f;
  float m_missileInterval = 0.0f;
  float m_upperBodyYawStep = 0.0f;
  float m_runUpperWeight = 0.0f;
  int m_shotsLeft = 0;
  float m_burstRecovery = 0.0f;
  gmCreatureBase* m_creatureUsed = nullptr;
  gmMoveCommand* m_kamikazeMoveCommand = nullptr;
  SmokeParameters m_smokeParameters;
  gmDataDrivenEffectInstance* m_smokeEffect = nullptr;
  bool m_smokeActive = false;
  anAnimationActorNodeData* m_smokeNode = nullptr;
  gmHeavyGruntDeath* m_heavyDeath = nullptr;
  // The boss fight: on while this use of the body keeps it, and whether its defeat has been played.
  bool m_fightingBoss = false;
  bool m_defeated = false;
  int m_defeatCinemas = 0;
  int m_laserShots = 0;
  int m_missileLaunches = 0;
};
