// The body every cloned soldier shares (light, medium, heavy, sergeant, shield-arm): one command field per
// kind of soldier behaviour with the getters the AI's actions reach them by, the main weapon aimed at the
// creature's enemy each frame, the robot scale of the creature's data, the alert or patrol walk, the hit's
// direction handed to the hit reaction, and a soldier who loses the ground under him dropping from the sky.
// Each soldier type supplies its animations, weapons and commands.
#pragma once
#include "animation/AN_AnimationController.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "sound/game/GM_SoundID.h"

#include <cstdint>

// How a row of a soldier's animation table plays: round and round, or once, holding its last frame. Each
// soldier's table names them through using-declarations.
namespace gmShadelingPlayback {
inline constexpr anAnimationPlaybackType kLoop = anAnimationPlaybackType_Loop;
inline constexpr anAnimationPlaybackType kOnce = anAnimationPlaybackType_Hold;
}  // namespace gmShadelingPlayback

class anAnimationActor;
class anAnimationActorNodeData;
class gmActorTypeStaticData;
class gmActorWeapon;
class gmDismemberSetup;
struct gmProceduralAnimData;
class utSteeringPath_StaticData;
class gmAlertCommand;
class gmAttackLooping;
class gmAttackSimpleGun;
class gmCommandTurn;
class gmCrouchCommand;
class gmDropFromSkyCommand;
class gmEvadeCommand;
class gmIdleCommand;
class gmKnockDownCommand;
class gmMeleeComboCommand;
class gmMoveCommand;
class gmPunchCommand;
class gmSearchCommand_Animated;
class gmShadelingDeath;
class gmShadelingJump;
class gmShadelingMeleeHitReaction;
class gmShadelingShield;

// An index into a soldier type's animation table; the tables differ between types.
using gmShadelingAnimType = int;

class gmActorShadeling : public gmActorSimple {
 public:
  // Every soldier's figure has its model centre on this node; its burst and a limb coming off show these
  // effects.
  static constexpr const char* c_centreNodeName = "Fulcrum";
  static constexpr const char* c_explosionEffect = "BadBot Explosion";
  static constexpr const char* c_limbEffect = "BadBot Limb Detach";
  // The creature datum "ScaleRobotSize" is a percentage.
  static constexpr int c_defaultScaleRobotSize = 100;
  static constexpr float c_scaleRobotSizeUnit = 0.01f;
  // The default main weapon: "LaserLG", no muzzle node, aimed within a quarter turn of the body's facing.
  static constexpr int c_defaultMuzzleNode = -1;
  static constexpr float c_defaultMuzzleLimitAngle = 1.5707964f;

  explicit gmActorShadeling(const gmActorSimpleStaticData* staticData);
  ~gmActorShadeling() override;

  void Startup() override;
  // Aims the main weapon at the creature's enemy, updates the animations, runs the body and picks the walk.
  void Update(float dt) override;
  // Applies the damage, then hands its direction to the hit reaction, which plays the side that was hit.
  void TakeDamage(const gmDamageDetails& details) override;
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;
  void DoUninitialise() override;

  // For bodies without a mixer; a body with one stops the program here.
  float GetMoveAnimWeight() override;
  int GetAnim(int index) override;
  void StartAnim(int index, float blend, bool loop) override;
  void StopAnim(int index) override;

  // Only in ground mode 1: keeps the body on the ground; with no ground under it, a soldier who can drop from
  // the sky clears his plan and drops. True when the body was put on the ground.
  bool CorrectPositionAboveGround() override;
  void SetAlert(bool alert) override;

  gmCommandBase* GetAlertCommand() override;
  gmCommandBase* GetMeleeHitReactionCommand() override;
  gmCommandBase* GetDeathCommand() override;
  gmCommandBase* GetJumpCommand() override;
  gmCommandBase* GetShieldCommand() override;
  gmCommandBase* GetPunchCommand() override;
  gmCommandBase* GetMeleeComboCommand() override;
  gmCommandBase* GetKnockDownCommand() override;
  gmCommandBase* GetIdleCommand() override;
  gmCommandBase* GetCrouchCommand() override;
  gmCommandBase* GetEvadeCommand() override;
  gmCommandBase* GetDropFromSkyCommand() override;
  // The alert or the patrol walk, whichever CorrectMoveCommand chose last.
  gmCommandBase* GetMoveCommand() override;
  gmCommandBase* GetTurnCommand() override;
  // 1: the looping attack; any other index: the single-shot gun.
  gmCommandBase* GetAttackCommand(int index) override;
  gmCommandBase* GetSearchCommand() override;

  // The type's mixer update; the base has none (fatal for a body with a mixer).
  virtual void UpdateAnimations(float dt);
  // Bit n set: entry n of the type's animation table is usable.
  virtual std::uint64_t GetSupportedAnimIDs() const = 0;
  virtual void SetupCommands() = 0;
  // The default main weapon (see the constants above).
  virtual void SetupWeapons();
  // 1 for any type (fatal for a body with a mixer).
  virtual float GetAnimWeightForType(gmShadelingAnimType type);
  // The current walk: the alert one while the body is alert, the patrol one otherwise.
  virtual void CorrectMoveCommand();

  gmActorWeapon* GetMainWeapon() const { return m_mainWeapon; }
  float GetRobotScale() const { return m_robotScale; }
  // The looping attack (attack command 1); null before the type made one.
  gmAttackLooping* GetLoopingAttack() const;

 protected:
  // The node the main weapon is carried on when the body is placed; none by default (the weapon's settings
  // then name it). A body with neither carries no weapon.
  virtual anAnimationActorNodeData* GetMainWeaponNode() const { return nullptr; }

  // For a type whose animations play through its own mixer, called by its constructor with the number of rows
  // of its animation table: from then on the animation operations above play through the mixer (nothing
  // without one), an id outside the table has no animation and the walk's weight is 0. Without it they stay
  // those of a body without a mixer.
  void UseMixerAnimations(int animCount) { m_mixerAnimCount = animCount; }
  // A soldier whose death is playing is not dead yet (the death marks it at its end); one emptied some other
  // way (a script, the die action) is dead as soon as its health is gone.
  bool DeadOnceItsDeathHasPlayed() const;
  // The figure of the type's data when it has a prototype; else a bare node, for a level without the model.
  anAnimationActor* MakeFigureOrBareNode(const gmActorTypeStaticData* typeData);
  // Starts the idle command breathing (idle type 1), as a soldier stands until its AI gives it something to do.
  void StandBreathing();
  // A steering record from the record defaults with one move's values: top speed, turn rate and its
  // acceleration, the steering force's look-ahead, the slow speed fraction and the slow-down radius.
  static utSteeringPath_StaticData MakeSteering(float maxSpeed, float maxTurnRate, float turnAcceleration,
                                                float lookAhead, float slowFraction, float slowRadius);

  // The commands every soldier type builds alike, each made, stored in its field and added to the command list.
  // The drop from the sky and the jump land with the landing sound of the ground under the body, `soundTime`
  // into the landing animation.
  void AddDropFromSkyCommand(int fallAnim, int landingAnim, float soundTime);
  void AddJumpCommand(int takeOffAnim, int inAirAnim, int landingAnim, float soundTime);
  // A turn on the spot: to the left on `leftAnim`, to the right on `rightAnim`.
  void AddTurnCommand(int leftAnim, int rightAnim);
  // The alert with its sound played at the start; only on a body with a mixer (it needs its clip).
  void AddAlertCommand(int anim, gmSoundID sound);
  // The hit reaction by side (-1: none) and the longest a flinch may last.
  void AddMeleeHitReactionCommand(int knockBackAnim, int behindAnim, int frontAnim, int rightAnim, int leftAnim,
                                  float longestFlinch);
  // The death on `anim`, a ragdoll or a burst into limbs in those procedural slots; the burst's source from the
  // level's explosion setup (none when null) with the type's procedural table.
  void AddDeathCommand(int anim, int ragdollSlot, int explosionSlot, const gmDismemberSetup* explosion,
                       gmProceduralAnimData* proceduralTable, int proceduralCount);
  void AddKnockDownCommand(int knockDownAnim, int getUpFrontAnim, int getUpBackAnim, int ragdollSlot,
                           int resetAnim);
  // The single-shot gun (attack command 0): `shotCount` shots from the main weapon on `fireAnim` (-1: none),
  // each released `releaseTime` into it.
  void AddSingleShotGun(int fireAnim, int shotCount, float releaseTime);

  // Filled by the soldier type's start-up; the command list owns the commands, the body its main weapon.
  gmActorWeapon* m_mainWeapon = nullptr;
  gmAlertCommand* m_alertCommand = nullptr;
  gmCommandTurn* m_turnCommand = nullptr;
  gmCommandBase* m_attackCommands[2] = {nullptr, nullptr};
  gmMoveCommand* m_alertMoveCommand = nullptr;
  gmMoveCommand* m_patrolMoveCommand = nullptr;
  gmMoveCommand* m_currentMoveCommand = nullptr;
  gmSearchCommand_Animated* m_searchCommand = nullptr;
  gmShadelingMeleeHitReaction* m_meleeHitReactionCommand = nullptr;
  gmShadelingDeath* m_deathCommand = nullptr;
  gmDropFromSkyCommand* m_dropFromSkyCommand = nullptr;
  gmShadelingJump* m_jumpCommand = nullptr;
  gmShadelingShield* m_shieldCommand = nullptr;
  gmPunchCommand* m_punchCommand = nullptr;
  gmMeleeComboCommand* m_meleeComboCommand = nullptr;
  gmKnockDownCommand* m_knockDownCommand = nullptr;
  gmIdleCommand* m_idleCommand = nullptr;
  gmCrouchCommand* m_crouchCommand = nullptr;
  gmEvadeCommand* m_evadeCommand = nullptr;

 private:
  // The base animation operations serve bodies without a mixer only.
  void RequireNoMixer() const;

  float m_robotScale = 1.0f;
  // 0: the body's animations are those of a body without a mixer.
  int m_mixerAnimCount = 0;
};
