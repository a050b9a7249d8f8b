// The body of the guerrilla, the agile ambusher: it walks on patrol and gallops when alert, leaps sideways and
// off walls (the spring), clings motionless to a wall while lying in wait (a fixed pose), climbs onto its
// opponent and rides it punching, pounding and at last grabbing and slamming it, and throws grenades with
// either hand. Its animations play through its mixer only. While it rides, or waits to flank, it keeps turning
// towards its enemy, a twentieth of the way each update once the enemy is more than 25 degrees off its facing.
#pragma once
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/ai/commands/GM_GuerrillaGallop.h"
#include "game/ai/commands/GM_GuerrillaLeapingMove.h"
#include "game/ai/commands/GM_GuerrillaMeleeUp.h"
#include "game/ai/commands/GM_GuerrillaSpringStaticData.h"
#include "game/ai/commands/GM_MeleeGrabAndSlamCommand.h"
#include "game/ai/commands/GM_SimpleAnimStaticData.h"

#include <cstdint>

class anAnimationActorNodeData;
class gmActorGuerillaStaticData;
class gmActorWeaponBallistic;
class gmCommandTurn;
class gmDismemberSetup;
class gmGrenadeThrow;
class gmGuerrillaSpring;
class gmIdleCommand;
class gmKnockDownCommand;
class gmMoveBiped;
class gmPunchCommand;
class gmSearchCommand_Animated;
class gmShadelingDeath;
class gmShadelingJump;
class gmShadelingMeleeHitReaction;
class gmSimpleAnim;
struct gmAnimData;
class utSteeringPath_StaticData;

class gmActorGuerrilla : public gmActorSimple {
 public:
  static constexpr const char* c_typeName = "gmActorGuerrilla";
  static constexpr const char* c_prototypeName = "AnimProto_Guerrilla";
  static constexpr const char* c_sourceSetName = "AnimSourceSet_Guerrilla";
  static constexpr const char* c_mixerSourceSet = "Guerrilla";
  static constexpr const char* c_centreNodeName = "Fulcrum";
  static constexpr const char* c_gunNodeName = "RHand_geo";
  static constexpr const char* c_headNodeName = "Head_geo";
  static constexpr const char* c_leftHandNodeName = "LHand_geo";
  static constexpr const char* c_rightHandNodeName = "RHand_geo";
  static constexpr const char* c_explosionSetupName = "Guerrilla";
  static constexpr const char* c_explosionEffect = "BadBot Explosion";
  static constexpr const char* c_limbEffect = "BadBot Limb Detach";
  static constexpr float c_shadowSpotSize = 3.0f;
  static constexpr float c_heightMapThreshold = 3.5f;
  static constexpr mlVector3D c_fireNodeOffset{0.3f, 0.0f, 0.0f};

  enum Anim : int {
    Anim_Gallop = 0,
    Anim_Walk = 1,
    Anim_Idle = 2,
    Anim_LeftLeapWall = 3,
    Anim_LeftLeapOffWall = 4,
    Anim_RightLeapWall = 5,
    Anim_RightLeapOffWall = 6,
    Anim_MeleeIdle = 7,
    Anim_MeleePunchLeft = 8,
    Anim_MeleePunchRight = 9,
    Anim_MeleeUppercut = 10,
    Anim_MeleeUp = 11,
    Anim_MeleeDown = 12,
    Anim_MeleeGrab = 13,
    Anim_MeleePound = 14,
    Anim_GrenadeShoot = 15,
    Anim_JumpTakeOff = 16,
    Anim_JumpArc = 17,
    Anim_JumpLand = 18,
    Anim_GetUpBack = 19,
    Anim_GetUpFront = 20,
    Anim_StrafeLeft = 21,
    Anim_StrafeRight = 22,
    Anim_Search = 23,
    Anim_HitFront = 24,
    Anim_HitBack = 25,
    Anim_Count = 26,
  };
  static const gmAnimData c_animTable[Anim_Count];
  static constexpr std::uint64_t c_supportedAnims = 0x3FFFFFFull;
  // How long the climb onto the opponent and the grab and slam last once started.
  static constexpr float c_meleeMoveTime = 1.0f;
  static constexpr int c_ragdollSlot = 0;
  static constexpr int c_ragdollPool = 1;
  static constexpr int c_explosionSlot = 1;

  // The creature's riding flag and flanking goal, during which the body faces its enemy.
  static constexpr std::uint64_t c_ridingFlag = 0x100000ull;
  static constexpr int c_flankingWaitGoal = 7;
  // The body turns once the enemy is more than this far off its facing, this fraction of the way each update.
  static constexpr float c_faceThreshold = 0.4363323f;
  static constexpr float c_faceFraction = 0.05f;

  // The weapons: both hands throw "GrenadeGuerrilla".
  static constexpr mlVector3D c_handMuzzleOffset{0.6f, 0.0f, 0.0f};
  static constexpr float c_handAngleLimit = 1.5707964f;
  static constexpr int c_handAimMode = 2;

  gmActorGuerrilla();
  ~gmActorGuerrilla() override;

  void Startup() override;
  void Update(float dt) override;
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;
  void DoUninitialise() override;

  // It plays its animations through its mixer alone.
  float GetMoveAnimWeight() override { return 0.0f; }
  int GetAnim(int) override { return -1; }
  void StartAnim(int, float, bool) override {}
  void StopAnim(int) override {}

  gmCommandBase* GetAlertCommand() override { return nullptr; }
  gmCommandBase* GetMeleeHitReactionCommand() override;
  gmCommandBase* GetDeathCommand() override;
  gmCommandBase* GetJumpCommand() override;
  gmCommandBase* GetShieldCommand() override { return nullptr; }
  gmCommandBase* GetPunchCommand() override;
  gmCommandBase* GetMeleeComboCommand() override { return nullptr; }
  gmCommandBase* GetKnockDownCommand() override;
  gmCommandBase* GetIdleCommand() override;
  gmCommandBase* GetDropFromSkyCommand() override { return nullptr; }
  // The gallop while alert, else the walk.
  gmCommandBase* GetMoveCommand() override;
  gmCommandBase* GetTurnCommand() override;
  // The grenade throw, whatever the index.
  gmCommandBase* GetAttackCommand(int) override;
  gmCommandBase* GetSearchCommand() override;

  // Freezes the body in the last frame of `animation` (3 or 5, the leaps onto a wall) and lays it flat on the
  // wall it faces, rolled to the left for 3 and to the right for 5.
  void SetFixedPose(int animation);
  // The rotation SetFixedPose gives a body of that forward facing.
  static mlQuaternion FixedPoseRotation(const mlQuaternion& creatureOrientation, int animation);
  // The spring, the leaping move, the jump or the knock-down is running: the mind leaves the body alone.
  bool PerformingUninteruptableCommand();
  // The turn towards `enemy` of one update while riding or flanking: `current` when the enemy lies within
  // 25 degrees of the forward axis of `centre`, else 5 % of the way to facing it.
  static mlQuaternion FacingStep(const mlQuaternion& current, const mlVector3D& centre,
                                 const mlQuaternion& modelOrientation, const mlVector3D& enemy);

  // The commands the guerrilla's actions and goals reach directly.
  gmMoveBiped* GetWalkMove() const { return m_walkMove; }
  gmGuerrillaGallop* GetGallopMove() const { return m_gallopMove; }
  gmPunchCommand* GetRightPunch() const { return m_rightPunch; }
  gmPunchCommand* GetLeftPunch() const { return m_leftPunch; }
  gmPunchCommand* GetPound() const { return m_pound; }
  gmPunchCommand* GetUppercut() const { return m_uppercut; }
  gmMeleeGrabAndSlamCommand* GetGrabAndSlamCommand() const { return m_grabAndSlam; }
  gmGrenadeThrow* GetGrenadeThrow() const { return m_grenadeThrow; }
  gmGuerrillaSpring* GetSpring() const { return m_spring; }
  gmGuerrillaLeapingMove* GetLeapingMove() const { return m_leapingMove; }
  gmGuerrillaMeleeUp* GetMeleeUpCommand() const { return m_meleeUp; }
  gmSimpleAnim* GetMeleeDownCommand() const { return m_meleeDown; }
  gmActorWeaponBallistic* GetLeftHand() const { return m_leftHand; }
  gmActorWeaponBallistic* GetRightHand() const { return m_rightHand; }
  // The palette its model was given at the last initialise.
  int GetPaletteIndex() const { return m_palette; }

  // Called by the actor pool before the level's first guerrilla and after its last.
  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorGuerillaStaticData* GetSetupData() { return s_setupData; }
  static const utSteeringPath_StaticData* GetPatrolSteering() { return s_patrolSteeringData; }
  static const utSteeringPath_StaticData* GetGallopSteering() { return s_gallopSteeringData; }
  static const gmGuerrillaSpringStaticData* GetSpringData() { return s_springData; }
  static const gmMeleeGrabAndSlamStaticData* GetGrabAndSlamData() { return s_grabAndSlamData; }
  static const gmGuerrillaLeapingMoveStaticData* GetLeapingMoveData() { return s_leapingMoveData; }

 protected:
  anAnimationActor* MakeAnimationActor() override;

 private:
  anAnimationActorNodeData* Node(std::int16_t index) const;
  void SetupCommands();

  static gmActorGuerillaStaticData* s_setupData;
  static gmDismemberSetup* s_explosionSetup;
  static utSteeringPath_StaticData* s_patrolSteeringData;
  static utSteeringPath_StaticData* s_gallopSteeringData;
  static gmGuerrillaGallop_StaticData* s_gallopData;
  static gmMeleeGrabAndSlamStaticData* s_grabAndSlamData;
  static gmSimpleAnimStaticData* s_meleeDownData;
  static gmGuerrillaMeleeUpStaticData* s_meleeUpData;
  static gmGuerrillaLeapingMoveStaticData* s_leapingMoveData;
  static gmGuerrillaSpringStaticData* s_springData;

  gmActorWeaponBallistic* m_leftHand = nullptr;
  gmActorWeaponBallistic* m_rightHand = nullptr;
  gmMoveBiped* m_walkMove = nullptr;
  gmGuerrillaGallop* m_gallopMove = nullptr;
  gmSearchCommand_Animated* m_search = nullptr;
  gmShadelingDeath* m_death = nullptr;
  gmCommandTurn* m_turn = nullptr;
  gmPunchCommand* m_rightPunch = nullptr;
  gmPunchCommand* m_leftPunch = nullptr;
  gmPunchCommand* m_pound = nullptr;
  gmPunchCommand* m_uppercut = nullptr;
  gmMeleeGrabAndSlamCommand* m_grabAndSlam = nullptr;
  gmGrenadeThrow* m_grenadeThrow = nullptr;
  gmGuerrillaSpring* m_spring = nullptr;
  gmGuerrillaLeapingMove* m_leapingMove = nullptr;
  gmKnockDownCommand* m_knockDown = nullptr;
  gmShadelingJump* m_jump = nullptr;
  gmShadelingMeleeHitReaction* m_meleeHitReaction = nullptr;
  gmGuerrillaMeleeUp* m_meleeUp = nullptr;
  gmIdleCommand* m_idle = nullptr;
  gmSimpleAnim* m_meleeDown = nullptr;
  anAnimationActorNodeData* m_leftHandNode = nullptr;
  anAnimationActorNodeData* m_rightHandNode = nullptr;
  int m_palette = 0;
};
