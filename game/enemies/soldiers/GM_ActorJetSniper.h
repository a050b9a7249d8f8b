// The body of the jet sniper (also the jet laser's): a cloned soldier flying on a jet pack, its own figure
// ("AnimProto_JetSniper" with the set "AnimSourceSet_JetSniper", from "animation/JetSniper.zip") moved by its
// 17-row animation table through its mixer. It carries two guns on its right hand ("RFIRE"): the sniper
// rifle ("SniperJS"), whose targeting beam its mind steers, and the rapid laser ("LaserSniper"); the
// creature's behaviour picks which it fires. It turns its chest towards a point (within 80° of its facing)
// at up to the robot's run speed, fires one of five thrusters against the way it flies, trails smoke below
// half health and bursts into an explosion when it dies. Its commands: ten flights to a point (by index:
// default, the six strafes, launch, land, fast), two aircraft flights, formation flying, the snipe, the laser
// burst, the circle strafes left and right, the knock-down and its death. In episode 3, played from its
// alternative directory and not yet completed, each body starts with a fifth of its health.
//
// Debug line, with the creature's object id, as a flight fires a thruster ("JetSniperThruster", its tail the
// longer the harder it thrusts):
//   "gmActorJetSniper: <id> thruster <i> fires at (x, y, z), radius <|thrust|>"
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/actors/animation/GM_AnimData.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/effects/parameters/GM_ValueParameter.h"
#include "game/enemies/soldiers/GM_FlyingActor.h"

#include <cstdint>

class anAnimationActorNodeData;
class anAnimationControllerProcedural;
class anAnimationProcedural;
class gmActorJetSniperStaticData;
class gmActorWeapon;
class gmActorWeaponSniping;
class gmAttackSimpleGun;
class gmDataDrivenEffectInstance;
class gmDismemberSetup;
class gmFlyAircraft;
class gmFlyCircleStrafeAttack;
class gmFlyFormation;
class gmFlyToPosition;
class gmKnockDownCommand;
class gmShadelingDeath;
struct gmFlyCircleStrafeAttackStaticData;
struct gmFlyFormationStaticData;
struct gmFlyingCommandStaticData;

// The mixer index of the sniper's shooting animation, while which its rifle's targeting beam goes dark; -1
// until a sniper's body is started.
extern int g_gmActorJetSniper_ShootAnimID;

class gmActorJetSniper : public gmFlyingActor {
 public:
  static constexpr const char* c_typeName = "gmActorJetSniper";
  static constexpr const char* c_prototypeName = "AnimProto_JetSniper";
  static constexpr const char* c_sourceSetName = "AnimSourceSet_JetSniper";
  static constexpr const char* c_mixerSourceSet = "JetSniper";
  static constexpr const char* c_centreNodeName = "Fulcrum";
  static constexpr const char* c_sensorNodeName = "RGunSilencer_Geo";
  static constexpr const char* c_targetNodeName = "Head_Geo";
  static constexpr const char* c_aimNodeName = "Chest";
  static constexpr const char* c_fireNodeName = "RFIRE";
  static constexpr const char* c_explosionSetupName = "JetSniper";
  static constexpr const char* c_explosionEffect = "BadBot Explosion";
  static constexpr const char* c_limbEffect = "BadBot Limb Detach";
  static constexpr const char* c_thrusterEffect = "JetSniperThruster";
  static constexpr const char* c_smokeEffect = "BossDamageSmoke";
  // The aim cone: cos 80°.
  static constexpr float c_aimConeCos = 0.173648f;
  static constexpr float c_defaultAimMaxSpeed = 18.4f;
  static constexpr float c_sniperLimit = 1.3962634f;
  static constexpr float c_laserLimit = 1.2217305f;
  static constexpr int c_thrusterCount = 5;
  static constexpr int c_flyingCommandCount = 10;
  static constexpr int c_attackCommandCount = 4;
  static constexpr int c_flyAircraftCount = 2;
  static constexpr int c_ragdollSlot = 0;
  static constexpr int c_explosionSlot = 1;
  static constexpr int c_aimSlot = 2;
  static constexpr std::uint64_t c_supportedAnims = 0x1FFFFull;
  // In this episode, played from its alternative directory before it is completed, the body has a fifth of
  // its health.
  static constexpr int c_weakenedEpisode = 3;
  static constexpr float c_weakenedHealthDivisor = 5.0f;
  // The sniper's rifle's states.
  static constexpr int c_gunStateBeamLength = 317;
  static constexpr int c_gunStateBeamPoint = 1245;
  static constexpr int c_gunStateTarget = 12349;
  // Flying-command indices.
  enum Flight : int {
    Flight_Default = 0,
    Flight_Forward = 1,
    Flight_Back = 2,
    Flight_Up = 3,
    Flight_Down = 4,
    Flight_Left = 5,
    Flight_Right = 6,
    Flight_Launch = 7,
    Flight_Land = 8,
    Flight_Fast = 9,
  };
  enum Attack : int { Attack_Snipe = 0, Attack_LaserBurst = 1, Attack_StrafeLeft = 2, Attack_StrafeRight = 3 };
  enum Anim : int {
    Anim_IdleAir = 0,
    Anim_ForwardAir = 1,
    Anim_BackAir = 2,
    Anim_UpAir = 3,
    Anim_DownAir = 4,
    Anim_LeftAir = 5,
    Anim_RightAir = 6,
    Anim_ShootAir = 7,
    Anim_Surprised = 8,
    Anim_Relax = 9,
    Anim_Shoot = 10,
    Anim_GetUpFront = 11,
    Anim_GetUpBack = 12,
    Anim_Land = 13,
    Anim_Launch = 14,
    Anim_LaunchSnipe = 15,
    Anim_ForwardAirFast = 16,
    Anim_Count = 17
  };
  static const gmAnimData c_animTable[Anim_Count];
  static const gmFlyingCommandStaticData c_flyingData[c_flyingCommandCount];
  static const gmFlyingCommandStaticData c_flyAircraftData[c_flyAircraftCount];
  static const gmFlyCircleStrafeAttackStaticData c_circleStrafeData[2];
  static const gmFlyFormationStaticData c_formationData;
  static const mlVector3D c_thrusterPositions[c_thrusterCount];
  // The exhaust direction of thruster i: the X axis of its orientation.
  static mlQuaternion ThrusterOrientation(int i);

  struct ThrusterBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmFloatParameter radius = 0.0f;
    gmFloatParameter power = 0.0f;
  };
  struct SmokeBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmIntParameter activeParticleCount = 0;
  };
  struct ExplosionBlock {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
  };

  gmActorJetSniper();
  ~gmActorJetSniper() override;

  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorJetSniperStaticData* GetStaticDataOfType() { return s_setupData; }
  static float GetAimMaxSpeed() { return s_aimMaxSpeed; }

  void Startup() override;
  void Update(float dt) override;
  mlVector3D GetSensorPosition() const override;
  mlQuaternion GetSensorOrientation() const override;
  bool IsDead() const override;

  float GetMoveAnimWeight() override { return 0.0f; }
  int GetAnim(int) override { return -1; }
  void StartAnim(int, float, bool) override {}
  void StopAnim(int) override {}
  gmCommandBase* GetAlertCommand() override { return nullptr; }
  gmCommandBase* GetMeleeHitReactionCommand() override { return nullptr; }
  gmCommandBase* GetDeathCommand() override;
  gmCommandBase* GetJumpCommand() override { return nullptr; }
  gmCommandBase* GetShieldCommand() override { return nullptr; }
  gmCommandBase* GetPunchCommand() override { return nullptr; }
  gmCommandBase* GetKnockDownCommand() override;
  gmCommandBase* GetDropFromSkyCommand() override { return nullptr; }
  gmCommandBase* GetMoveCommand() override;
  gmCommandBase* GetTurnCommand() override { return nullptr; }
  gmCommandBase* GetAttackCommand(int index) override;
  gmCommandBase* GetSearchCommand() override { return nullptr; }

  gmCommandBase* GetFlyingCommand(int index) override;
  gmCommandBase* GetLaunchCommand() override;
  gmCommandBase* GetLandCommand() override;
  gmCommandBase* GetFlyingCommandStrafeTo(const mlVector3D& point) override;
  gmCommandBase* GetFlyAircraftCommand(int index) override;
  void StopAllFlyAircraftCommands() override;
  gmCommandBase* GetFlyFormationCommand() override;
  void ActivateThrusters(const mlVector3D& direction) override;
  void UpdateThrusters(const mlVector3D& direction) override;
  void DeactivateThrusters() override;

  // The sniper rifle's beam rests on `creature`.
  bool IsTargetingCreature(const gmCreatureBase* creature) const;
  void StopAimProcedural();
  bool CanAimTowardsPoint(const mlVector3D& point) const;
  // Aims the chest at `point`, moving the aim at `rate` × the robot's run speed; true when it is within
  // the aim cone.
  bool AimProcedural(const mlVector3D& point, float rate);

  bool IsAiming() const { return m_aimActive; }
  float GetAimRemaining() const { return m_aimRemaining; }
  float GetAimSpeed() const { return m_aimSpeed; }
  const mlVector3D& GetCurrentAimPoint() const { return m_currentAimPoint; }
  const mlVector3D& GetTargetAimPoint() const { return m_targetAimPoint; }
  int GetThrusterIndex() const { return m_thrusterIndex; }
  float GetThrustOn() const { return m_thrustOn; }
  float GetThrusterFlicker() const { return m_thrusterFlicker; }
  const ThrusterBlock& GetThrusterBlock() const { return m_thrusterBlock; }
  const SmokeBlock& GetSmokeBlock() const { return m_smokeBlock; }
  std::uint32_t GetEffectFlags() const { return m_effectFlags; }
  gmActorWeaponSniping* GetSnipingWeapon() const { return m_snipingWeapon; }
  gmActorWeapon* GetLaserBoltWeapon() const { return m_laserBoltWeapon; }
  gmActorWeapon* GetCurrentWeapon() const { return m_currentWeapon; }
  // Tests stand a body without a figure where it is asked to: the chest at the body's place.
  void SetChestForTest(const mlVector3D& position, const mlQuaternion& orientation);

 protected:
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;
  void DoUninitialise() override;
  anAnimationActor* MakeAnimationActor() override;

 private:
  // The aim node's world position (the body's place without a figure).
  mlVector3D AimOrigin() const;
  mlVector3D Forward() const;
  void RefreshChest();
  static bool WeakenedForThisEpisode();
  void ApplyEpisodeHealthRule();

  static gmActorJetSniperStaticData* s_setupData;
  static gmDismemberSetup* s_explosionSetup;
  static anAnimationProcedural* s_aimAnimation;
  static float s_aimMaxSpeed;
  static mlQuaternion s_initialNodeOrientation;

  anAnimationControllerProcedural* m_aimController = nullptr;
  bool m_aimActive = false;
  anAnimationActorNodeData* m_aimNode = nullptr;
  mlVector3D m_currentAimPoint = mlVector3DZero;
  mlVector3D m_targetAimPoint = mlVector3DZero;
  float m_aimRemaining = 0.0f;
  float m_aimSpeed = 0.0f;
  anAnimationActorNodeData* m_fireNode = nullptr;
  std::uint32_t m_effectFlags = 0;
  anAnimationActorNodeData* m_chestNode = nullptr;
  mlVector3D m_chestPosition = mlVector3DZero;
  mlQuaternion m_chestOrientation = mlQuaternionIdentity;
  bool m_chestForTest = false;
  ThrusterBlock m_thrusterBlock;
  gmDataDrivenEffectInstance* m_thrusterEffect = nullptr;
  int m_thrusterIndex = 0;
  float m_thrustOn = 0.0f;
  float m_thrusterFlicker = 0.4f;
  SmokeBlock m_smokeBlock;
  gmDataDrivenEffectInstance* m_smokeEffect = nullptr;
  ExplosionBlock m_explosionBlock;
  gmDataDrivenEffectInstance* m_explosionEffect = nullptr;
  gmActorWeaponSniping* m_snipingWeapon = nullptr;
  gmActorWeapon* m_laserBoltWeapon = nullptr;
  gmActorWeapon* m_currentWeapon = nullptr;
  gmFlyToPosition* m_flyingCommands[c_flyingCommandCount] = {};
  gmShadelingDeath* m_deathCommand = nullptr;
  gmCommandBase* m_attackCommands[c_attackCommandCount] = {};
  gmKnockDownCommand* m_knockDownCommand = nullptr;
  gmFlyAircraft* m_flyAircraftCommands[c_flyAircraftCount] = {};
  gmFlyFormation* m_formationCommand = nullptr;
};
