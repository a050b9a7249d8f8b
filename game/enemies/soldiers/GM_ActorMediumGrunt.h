// The body of the medium clone soldier, the common rifleman, on the soldiers' body: its own figure
// ("AnimProto_MediumGrunt" with the set "AnimSourceSet_MediumGrunt", from "animation/MediumGrunt.zip") moved by
// its 60-row animation table through its mixer, a laser rifle ("LaserMG") in its left hand, and its 23 commands:
// it walks, runs, strafes and shuffles while firing, dodges, dives, crouches, jumps and drops from the sky,
// punches and strings melee combos, searches, flinches, is knocked down and gets up, dies, and rides a jet bike.
// In a level whose animation data needs "gmActorGrenadeGrunt" (the shield variant) it also carries a riot shield
// on its right forearm, a grenade ("GrenadeMG") it throws from there and a block behind the shield. A creature
// with the has-shield bit starts with the type's "ShieldHealth" times the health multiplier: while that stands
// the soldier plays its animation set 1 (the shield versions of its animations) and is drawn with the second
// render-state block; the shield's reflecting collision rides the forearm, tilts when struck and regrows at the
// type's "ShieldRegenerationRate", and once its health is spent the shield shatters ("MediumGruntRiotShieldExplode",
// the debug line "gmActorMediumGrunt.shield <id> breaks at (x, y)") for the rest of this use of the body. Each
// stroke tilts it by where it lands: "gmActorMediumGrunt.tilt <id> struck at height <z>: <radians>". The figure's
// plate ("Shield") is drawn only while the shield stands; a soldier whose own health is spent loses his standing
// shield without the shatter ("gmActorMediumGrunt.shield <id> goes with its soldier").
#pragma once
#include "game/actors/animation/GM_AnimData.h"
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/effects/parameters/GM_ValueParameter.h"
#include "game/enemies/soldiers/GM_ActorShadeling.h"

#include <cstdint>

class gmActorMediumGruntStaticData;
class gmActorWeaponBallistic;
class gmAttackLooping;
class gmCommand_RideJetBike;
class gmDataDrivenEffectInstance;
class gmDismemberSetup;
class gmShadelingShieldStaticData;
class gmShuffleBiped;
class gmThrowGrenadeCommand;
class plCollisionHelper;
class utSteeringPath_StaticData;
struct gmCommand_RideJetBike_StaticData;

class gmActorMediumGrunt : public gmActorShadeling {
 public:
  static constexpr const char* c_typeName = "gmActorMediumGrunt";
  static constexpr const char* c_prototypeName = "AnimProto_MediumGrunt";
  static constexpr const char* c_sourceSetName = "AnimSourceSet_MediumGrunt";
  static constexpr const char* c_mixerSourceSet = "MediumGrunt";
  // Its figure's nodes beside the model centre (also what others aim at): the gun hand, the head, the shield
  // forearm (the first node whose name begins so) and the right hand.
  static constexpr const char* c_gunNodeName = "LHand";
  static constexpr const char* c_headNodeName = "Head";
  static constexpr const char* c_shieldNodePrefix = "RForeArm";
  static constexpr const char* c_rightHandNodeName = "RHand";
  // The figure's shield plate.
  static constexpr const char* c_plateNodeName = "Shield";
  // Only where the level needs the grenade soldier's animations do medium soldiers carry the shield.
  static constexpr const char* c_shieldVariantActor = "gmActorGrenadeGrunt";
  static constexpr const char* c_shieldEffectName = "MediumGruntRiotShield";
  static constexpr const char* c_breakEffectName = "MediumGruntRiotShieldExplode";
  static constexpr const char* c_explosionSetupName = "MediumGrunt";
  static constexpr float c_defaultShieldHealth = 100.0f;
  static constexpr float c_gunOffset = 1.6f;
  static constexpr float c_shadowSpotSize = 3.0f;

  // The rows of its animation table.
  enum Anim : int {
    Anim_Run = 0, Anim_Idle = 1, Anim_RunShoot = 2, Anim_MeleeIdle = 3, Anim_ShootIdle = 4, Anim_Shoot = 5,
    Anim_CombatTurn180R = 6, Anim_CombatTurn180L = 7, Anim_Walk = 8, Anim_Search = 9, Anim_AlertLeft = 10,
    Anim_AlertRight = 11, Anim_ImpactFront = 12, Anim_ImpactRear = 13, Anim_ImpactL = 14, Anim_ImpactR = 15,
    Anim_MeleeHit = 16, Anim_Alert1 = 17, Anim_JumpTakeOff = 18, Anim_JumpArc = 19, Anim_JumpLand = 20,
    Anim_JumpLandOnSeat = 21, Anim_BlockUp = 22, Anim_BlockIdle = 23, Anim_BlockImpact = 24, Anim_MeleeIdle2 = 25,
    Anim_MeleeShuffle = 26, Anim_MeleePunchR = 27, Anim_MeleePunchL = 28, Anim_MeleeUppercut = 29,
    Anim_StrafeR = 30, Anim_StrafeL = 31, Anim_DrawGun = 32, Anim_GetUpFront = 33, Anim_GetUpBack = 34,
    Anim_ShuffleStraight1 = 35, Anim_ShuffleStraight2 = 36, Anim_ShuffleSide1 = 37, Anim_ShuffleSide2 = 38,
    Anim_CrouchDown = 39, Anim_CrouchUp = 40, Anim_EvadeL1 = 41, Anim_EvadeL2 = 42, Anim_EvadeL3 = 43,
    Anim_EvadeR1 = 44, Anim_EvadeR2 = 45, Anim_EvadeR3 = 46, Anim_DiveTakeOff = 47, Anim_DiveArc = 48,
    Anim_DriverPose = 49, Anim_GrenadeThrow = 50, Anim_ShieldCrouch = 51, Anim_ShieldCrouchShoot = 52,
    Anim_ShieldShootIdle = 53, Anim_ShieldBlockHit = 54, Anim_ShieldMeleeIdle = 55,
    Anim_ShieldShuffleStraight1 = 56, Anim_ShieldShuffleStraight2 = 57, Anim_ShieldShuffleSide1 = 58,
    Anim_ShieldShuffleSide2 = 59, Anim_Count = 60
  };
  static const gmAnimData c_animTable[Anim_Count];
  // Every id from 0 to 55 but the two blows on the guard (24 and 54).
  static constexpr std::uint64_t c_supportedAnims = 0x00BFFFFFFEFFFFFFull;
  // The two animation sets (0 without the shield, 1 with it) and the pairs {set 0 id, set 1 id}.
  static constexpr int c_animSetCount = 2;
  static constexpr int c_equivalentCount = 11;
  static const int c_equivalents[c_equivalentCount][2];
  // The procedural slots of the ragdoll and the burst into limbs.
  static constexpr int c_ragdollSlot = 2;
  static constexpr int c_explosionSlot = 1;

  // The commands GetCommand answers.
  static constexpr int c_commandRide = 30;
  static constexpr int c_commandGrenade = 43;
  static constexpr int c_commandDive = 45;
  static constexpr int c_commandSeatEvade = 46;

  // The riot shield: its tilt when struck, how fast the tilt returns to 0, and its reflecting box (in the
  // forearm's frame: turned a quarter turn about x, then moved out to the forearm's outside).
  static constexpr float c_wobble = 0.5f;
  static constexpr float c_wobbleDecay = 2.0f;
  static constexpr float c_shieldHalfWidth = 1.1f;
  static constexpr float c_shieldHalfThickness = 0.15f;
  static constexpr mlVector3D c_shieldOffset = mlVector3D(0.6f, 0.9f, -0.2f);

  // Builds the type's shared data and prototype animation actor; shutdown frees them.
  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorMediumGruntStaticData* GetStaticDataOfType() { return s_setupData; }
  static bool IsShieldVariant();
  static const utSteeringPath_StaticData& GetPatrolSteering();
  static const utSteeringPath_StaticData& GetAlertSteering();
  static const utSteeringPath_StaticData& GetShuffleSteering();
  static const gmShadelingShieldStaticData& GetShieldData();

  gmActorMediumGrunt();
  ~gmActorMediumGrunt() override;

  void Startup() override;
  void Update(float dt) override;
  void SetupWeapons() override;
  void SetupCommands() override;
  // (Its animations go through its mixer, none without the model.)
  std::uint64_t GetSupportedAnimIDs() const override { return c_supportedAnims; }
  // While its death plays it is not dead yet; a body emptied some other way is dead as soon as its health is
  // gone.
  bool IsDead() const override { return DeadOnceItsDeathHasPlayed(); }

  // 46: the seat evade; 45: the dive; 43: the grenade; 30: the ride; any other: null.
  gmCommandBase* GetCommand(CommandIndex index) override;
  // The grenade command while the creature carries grenades (bit 0x2), else null.
  gmCommandBase* GetGrenadeCommand() override;
  gmCommandBase* GetShuffleCommand() override;
  gmActorWeaponBallistic* GetGrenadeWeapon() const { return m_grenadeWeapon; }
  // Drops the grenade weapon.
  void Shutdown();

  // The riot shield. Never below 0; `hit` (may be null) is where it was struck: above the shield's centre it
  // tilts back (-0.5), at or below it forwards (+0.5).
  void SetRiotShieldHealth(float health, mlVector3D* hit);
  // Where the shield's collision stands once placed; before that where the figure's plate ("Shield") is, or
  // the body's own place on a figure without one.
  mlVector3D GetRiotShieldPosition() const;
  float GetRiotShieldHealth() const { return m_shieldHealth; }
  float GetRiotShieldMaxHealth() const { return m_shieldMaxHealth; }
  float GetRiotShieldWobble() const { return m_wobble; }
  // Standing: the collision is on.
  bool IsRiotShieldStanding() const;
  // The figure's plate is drawn: only while the shield stands.
  bool IsRiotShieldPlateShown() const;
  int GetRiotShieldBreaks() const { return m_shieldBreaks; }
  const plCollisionHelper* GetRiotShieldCollision() const { return m_shieldCollision; }
  const gmDataDrivenEffectInstance* GetRiotShieldEffect() const { return m_shieldEffect; }
  const gmDataDrivenEffectInstance* GetRiotShieldBreakEffect() const { return m_breakEffect; }
  float GetRiotShieldEffectPower() const { return m_shieldParameters.power; }

 protected:
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;
  void DoUninitialise() override;
  anAnimationActor* MakeAnimationActor() override;
  anAnimationActorNodeData* GetMainWeaponNode() const override;

 private:
  struct ShieldParameters {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmStoredParameter<mlVector3D> scale = mlVector3D(1.0f, 1.0f, 1.0f);
    gmFloatParameter power = 0.0f;
  };
  struct BreakParameters {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmStoredParameter<mlVector3D> scale = mlVector3D(1.0f, 1.0f, 1.0f);
  };
  void UpdateRiotShield(float dt);
  void BreakRiotShield(const mlTransform& node);
  // Effect off, collision off, plate hidden, animation set 0: what a break and a death share.
  void TakeRiotShieldDown();
  // The soldier's health is spent: the shield goes with him, without the break's effect.
  void DropRiotShield();
  void ShowRiotShieldPlate(bool shown);
  void PlaceRiotShield(const mlTransform& node, const mlQuaternion& wobble);
  bool CreatureHas(std::uint32_t bit) const;

  static gmActorMediumGruntStaticData* s_setupData;
  static gmDismemberSetup* s_explosionSetup;

  gmShuffleBiped* m_shuffleCommand = nullptr;
  gmCommand_RideJetBike* m_rideCommand = nullptr;
  ShieldParameters m_shieldParameters;
  gmDataDrivenEffectInstance* m_shieldEffect = nullptr;
  BreakParameters m_breakParameters;
  gmDataDrivenEffectInstance* m_breakEffect = nullptr;
  float m_shieldHealth = 0.0f;
  float m_shieldMaxHealth = 0.0f;
  float m_wobble = 0.0f;
  anAnimationActorNodeData* m_shieldNodeData = nullptr;
  gmActorWeaponBallistic* m_grenadeWeapon = nullptr;
  gmThrowGrenadeCommand* m_grenadeCommand = nullptr;
  gmEvadeCommand* m_diveCommand = nullptr;
  gmEvadeCommand* m_seatEvadeCommand = nullptr;
  plCollisionHelper* m_shieldCollision = nullptr;
  int m_shieldBreaks = 0;
  // The shield stands: effect on, collision on (where collisions run), animation set 1.
  bool m_shieldUp = false;
  // The collision has been placed on the forearm since the body was initialised.
  bool m_shieldPlaced = false;
};
