// The body of the shield-arm soldier, on the soldiers' body: its own figure ("AnimProto_ShieldArm" with the
// set "AnimSourceSet_ShieldArm", from "animation/ShieldArm.zip") moved by its 42-row animation table through
// its mixer. It fires a laser ("LaserShieldArm") from each forearm, the left one its main weapon; it travels
// curled up as a ball ("TRANSFORMBALL"), rolling along paths (slowly on patrol, fast once alert), jumping and
// dropping from the sky in ball form; it rolls aside ("ROLLLEFT", "ROLLRIGHT") and unwraps into its robot
// form with a leap ("TRANSFORMROBOTFRONT", "TRANSFORMROBOTBACK"); it shuffles while firing, raises its arm
// shield ("BLOCK", "BLOCKIDLE", "UNBLOCK", "BLOCKIMPACT"), flinches by side, is knocked down and gets up,
// and dies by its soldier's death. While the ball plays and it is not dying a reflecting sphere of radius 7
// surrounds it.
#pragma once
#include "game/actors/animation/GM_AnimData.h"
#include "game/enemies/soldiers/GM_ActorShadeling.h"

#include <cstdint>

class anAnimationProcedural;
class gmActorShieldArmStaticData;
class gmAttackShieldArmLasers;
class gmDismemberSetup;
class gmEvadeCommand;
class gmShadelingShieldStaticData;
class gmShieldArmBallJump;
class gmShieldArmBallMove;
class gmShieldArmDropFromSky;
class gmShuffleBiped;
class plCollisionHelper;
class utSteeringPath_StaticData;
struct gmShieldArmBallMove_StaticData;
struct gmShieldArmDropFromSkyStaticData;
struct gmShieldArmJumpStaticData;

class gmActorShieldArm : public gmActorShadeling {
 public:
  static constexpr const char* c_typeName = "gmActorShieldArm";
  static constexpr const char* c_prototypeName = "AnimProto_ShieldArm";
  static constexpr const char* c_sourceSetName = "AnimSourceSet_ShieldArm";
  static constexpr const char* c_mixerSourceSet = "ShieldArm";
  static constexpr const char* c_leftGunNodeName = "LForeArm";
  static constexpr const char* c_rightGunNodeName = "RForeArm";
  static constexpr const char* c_headNodeName = "Head_geo";
  static constexpr const char* c_ballRollName = "RotateGod";
  static constexpr int c_ballRollLayer = 4;
  static constexpr float c_shadowSpotSize = 3.0f;
  static constexpr const char* c_explosionSetupName = "ShieldArm";
  // The ball's reflecting sphere, and the radius its spin rolls on.
  static constexpr float c_ballRadius = 7.0f;
  static constexpr float c_ballRollRadius = 2.65f;
  // When the right laser (the second weapon) and the left one fire into each pass of the firing animation.
  static constexpr float c_rightLaserTime = 0.0f;
  static constexpr float c_leftLaserTime = 0.1f;
  // The lasers: the quarter turn they aim within, the time between shots, where they sit on the forearm, and
  // the creatures whose place in the line of fire holds them (not the light soldiers).
  static constexpr float c_laserLimit = 1.5707964f;
  static constexpr float c_laserInterval = 0.4f;
  static constexpr float c_laserOffsetX = 3.4f;
  static constexpr float c_laserOffsetZ = 0.1f;
  static constexpr std::uint64_t c_laserProtects = 0x79D0FF800ull;
  // The procedural slots.
  static constexpr int c_explosionSlot = 1;
  static constexpr int c_ragdollSlot = 2;
  static constexpr int c_ballRollSlot = 3;
  // The commands the AI's dive and unwrap reach by index.
  static constexpr int c_rollCommandIndex = 45;
  static constexpr int c_unwrapCommandIndex = 47;

  enum Anim : int {
    Anim_ShuffleForward = 0,
    Anim_Idle = 1,
    Anim_AlertIdle = 3,
    Anim_Shoot = 5,
    Anim_Alert1Left = 6,
    Anim_Alert1Right = 7,
    Anim_Walk = 8,
    Anim_Search = 9,
    Anim_SearchRight = 11,
    Anim_SearchLeft = 12,
    Anim_HitFront = 13,
    Anim_HitBack = 14,
    Anim_HitLeft = 15,
    Anim_HitRight = 16,
    Anim_Placeholder = 17,
    Anim_Alert = 18,
    Anim_Block = 22,
    Anim_BlockIdle = 23,
    Anim_Unblock = 24,
    Anim_BlockImpact = 25,
    Anim_AlertIdle2 = 26,
    Anim_Draw = 30,
    Anim_GetUpFront = 31,
    Anim_GetUpBack = 32,
    Anim_ShuffleA = 33,
    Anim_ShuffleB = 34,
    Anim_ShuffleC = 35,
    Anim_ShuffleD = 36,
    Anim_TransformBall = 37,
    Anim_RollLeft = 38,
    Anim_RollRight = 39,
    Anim_TransformRobotFront = 40,
    Anim_TransformRobotBack = 41,
    Anim_Count = 42
  };
  static const gmAnimData c_animTable[Anim_Count];
  // Every id from 0 to 37 except 10 and 25.
  static constexpr std::uint64_t c_supportedAnims = 0x3FFDFFFBFFull;

  gmActorShieldArm();
  ~gmActorShieldArm() override;

  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorShieldArmStaticData* GetStaticDataOfType() { return s_setupData; }
  static const utSteeringPath_StaticData* GetPatrolSteering() { return s_patrolSteeringData; }
  static const utSteeringPath_StaticData* GetShuffleSteering() { return s_shuffleSteeringData; }
  static const utSteeringPath_StaticData* GetBallMoveSteering() { return s_ballMoveSteeringData; }
  static const utSteeringPath_StaticData* GetBallChaseSteering() { return s_ballChaseSteeringData; }
  static const gmShieldArmBallMove_StaticData* GetBallMoveData() { return s_ballMoveData; }
  static const gmShieldArmJumpStaticData* GetBallJumpData() { return s_ballJumpData; }
  static const gmShieldArmDropFromSkyStaticData* GetBallDropData() { return s_ballDropData; }
  static const anAnimationProcedural* GetBallRollAnimation() { return s_ballRollAnimation; }

  void Startup() override;
  void Update(float dt) override;
  // The soldier's own damage, then a line naming the hit location struck.
  void TakeDamage(const gmDamageDetails& damage) override;
  void SetupCommands() override;
  void SetupWeapons() override;
  void UpdateAnimations(float dt) override;
  std::uint64_t GetSupportedAnimIDs() const override { return c_supportedAnims; }
  void CorrectMoveCommand() override;
  bool IsDead() const override { return DeadOnceItsDeathHasPlayed(); }

  // 45: the roll; 47: the unwrap; any other index: none.
  gmCommandBase* GetCommand(CommandIndex index) override;
  gmCommandBase* GetJumpCommand() override;
  gmCommandBase* GetDropFromSkyCommand() override;
  gmCommandBase* GetShuffleCommand() override;
  gmCommandBase* GetWalkCommand() override;
  // The lasers, whatever the index.
  gmCommandBase* GetAttackCommand(int index) override;
  // It has neither (nor an evade: the base field stays empty).
  gmCommandBase* GetPunchCommand() override { return nullptr; }
  gmCommandBase* GetMeleeComboCommand() override { return nullptr; }

  float GetMoveAnimWeight() override { return 0.0f; }
  int GetAnim(int index) override { return index >= 0 && index < Anim_Count ? index : -1; }
  void StartAnim(int index, float blend, bool loop) override;
  void StopAnim(int index) override;

  // Curled up: the ball plays and the creature is not dying.
  bool IsInBallForm() const;
  bool IsBallCollisionActive() const;
  const plCollisionHelper* GetBallCollision() const { return m_ballCollision; }
  gmActorWeapon* GetSecondWeapon() const { return m_secondWeapon; }
  gmAttackShieldArmLasers* GetLaserAttack() const { return m_laserAttack; }
  gmShieldArmBallMove* GetBallMoveCommand() const { return m_ballMoveCommand; }
  gmShieldArmBallMove* GetBallChaseCommand() const { return m_ballChaseCommand; }
  gmEvadeCommand* GetRollCommand() const { return m_rollCommand; }
  gmEvadeCommand* GetUnwrapCommand() const { return m_unwrapCommand; }
  gmMoveCommand* GetCurrentMoveCommand() const { return m_currentMoveCommand; }

 protected:
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;
  void DoUninitialise() override;
  anAnimationActor* MakeAnimationActor() override;
  anAnimationActorNodeData* GetMainWeaponNode() const override;

 private:
  static gmActorShieldArmStaticData* s_setupData;
  static gmDismemberSetup* s_explosionSetup;
  static anAnimationProcedural* s_ballRollAnimation;
  static utSteeringPath_StaticData* s_patrolSteeringData;
  static utSteeringPath_StaticData* s_shuffleSteeringData;
  static utSteeringPath_StaticData* s_ballMoveSteeringData;
  static utSteeringPath_StaticData* s_ballChaseSteeringData;
  static gmShieldArmBallMove_StaticData* s_ballMoveData;
  static gmShieldArmJumpStaticData* s_ballJumpData;
  static gmShieldArmDropFromSkyStaticData* s_ballDropData;
  static gmShadelingShieldStaticData* s_shieldData;

  gmActorWeapon* m_secondWeapon = nullptr;
  gmAttackShieldArmLasers* m_laserAttack = nullptr;
  plCollisionHelper* m_ballCollision = nullptr;
  gmShuffleBiped* m_shuffleCommand = nullptr;
  gmShieldArmBallMove* m_ballMoveCommand = nullptr;
  gmShieldArmBallMove* m_ballChaseCommand = nullptr;
  gmShieldArmBallJump* m_ballJumpCommand = nullptr;
  gmShieldArmDropFromSky* m_ballDropCommand = nullptr;
  gmEvadeCommand* m_rollCommand = nullptr;
  gmEvadeCommand* m_unwrapCommand = nullptr;
};
