// The body of the artillery soldier: a heavy, slow soldier with a mortar on each shoulder ("LGun_geo",
// "RGun_geo", both "Mortar" ballistic weapons), its own figure ("AnimProto_ArtilleryGuy" with the set
// "AnimSourceSet_ArtilleryGuy") played by its six-row animation table through its mixer. It turns its whole
// body a quarter of the remaining way towards its opponent each update while it knows where the opponent is
// (and is not curled up in its shell), or during a triggered attack. Under half health it trails the boss
// damage smoke, 0 particles at half health up to 300 at none. It keeps a shield effect round its shell that a
// pulse hit ends, and a reload time that the player's ragdoll pushes back (3 to 5 s) and that the mortar's
// attack permission consults. `GetReloadTimer` answers a tenth of the largest float, whatever the timer holds:
// the attack goals of its creature read it as "never ready", so the soldier fires through its own attack
// permission alone.
//
// Debug lines, with the creature's object id:
//   "gmActorArtilleryGuy: <id> smoke on" / "... smoke off"
//   "gmActorArtilleryGuy: <id> reload pushed to <t> s (player ragdolling)"
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/actors/GM_ActorTypeStaticData.h"
#include "game/actors/animation/GM_AnimData.h"
#include "game/actors/animation/GM_StartAnimDesc.h"
#include "game/effects/parameters/GM_StoredParameter.h"
#include "game/effects/parameters/GM_ValueParameter.h"

#include <cstdint>

class anAnimationActorNodeData;
class gmActorWeaponBallistic;
class gmAttackArtilleryGuyMortar;
class gmCommandBase;
class gmDataDrivenEffectInstance;
class gmDismemberSetup;
class gmIdleCommand;
class gmMoveHovercraft;
class gmSearchCommand_Animated;
class gmShadelingDeath;
class gmShadelingMeleeHitReaction;

// What every artillery soldier's body shares: the indices of its body and of its two mortars' nodes; -1 for
// a name its figure lacks.
class gmActorArtilleryGuyStaticData : public gmActorTypeStaticData {
 public:
  using gmActorTypeStaticData::gmActorTypeStaticData;

  std::int16_t m_bodyNode = -1;
  std::int16_t m_leftGunNode = -1;
  std::int16_t m_rightGunNode = -1;
};

class gmActorArtilleryGuy : public gmActorSimple {
 public:
  static constexpr const char* c_typeName = "gmActorArtilleryGuy";
  static constexpr const char* c_prototypeName = "AnimProto_ArtilleryGuy";
  static constexpr const char* c_sourceSetName = "AnimSourceSet_ArtilleryGuy";
  static constexpr const char* c_mixerSourceSet = "ArtilleryGuy";
  static constexpr const char* c_explosionSetupName = "ArtilleryGuy";
  static constexpr const char* c_explosionEffect = "BadBot Explosion";
  static constexpr const char* c_limbEffect = "BadBot Limb Detach";
  static constexpr const char* c_bodyNodeName = "Body_geo";
  static constexpr const char* c_leftGunNodeName = "LGun_geo";
  static constexpr const char* c_rightGunNodeName = "RGun_geo";
  static constexpr const char* c_shieldEffectName = "ArtilleryGuyShield";
  static constexpr const char* c_smokeEffectName = "BossDamageSmoke";
  static constexpr float c_shadowSpotSize = 5.0f;
  static constexpr float c_defaultWeaponError = 50.0f;
  static constexpr int c_defaultWeaponStrikes = 3;
  static constexpr int c_defaultAttackRange = 500;
  // What GetReloadTimer answers: a tenth of the largest float.
  static constexpr float c_neverReloaded = 3.4028235e37f;
  // The push of the reload while the player ragdolls: 3 s and up to 2 s more.
  static constexpr float c_ragdollReloadBase = 3.0f;
  static constexpr float c_ragdollReloadRandom = 2.0f;
  // Its glide: top speed and turn rate.
  static constexpr float c_glideSpeed = 5.0f;
  static constexpr float c_glideTurnRate = 1.0f;
  // The share of the remaining turn it closes each update.
  static constexpr float c_turnFraction = 0.25f;
  // Smoke below this health fraction, at most this many particles.
  static constexpr float c_smokeBelow = 0.5f;
  static constexpr int c_smokeMaxParticles = 300;
  static constexpr float c_mortarMuzzleAngle = 1.5707964f;
  static constexpr float c_shootFadeIn = 0.02f;
  static constexpr float c_shootTriggerTime = 0.02f;
  // The player robot's ragdoll state.
  static constexpr int c_robotRagdollState = 10;
  static constexpr int c_explosionSlot = 6;
  static constexpr std::uint64_t c_supportedAnims = 0x7Full;

  enum Anim : int {
    Anim_Idle = 0, Anim_ImpactFront = 1, Anim_ImpactRear = 2, Anim_LeftShoot = 3, Anim_RightShoot = 4,
    Anim_Tortoise = 5, Anim_Count = 6
  };
  static const gmAnimData c_animTable[Anim_Count];

  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorArtilleryGuyStaticData* GetStaticDataOfType() { return s_setupData; }

  gmActorArtilleryGuy();
  ~gmActorArtilleryGuy() override;

  void Startup() override;
  void Update(float dt) override;
  void TakeDamage(const gmDamageDetails& damage) override;
  bool IsDead() const override { return gmActorSimple::IsDead(); }

  float GetMoveAnimWeight() override { return 1.0f; }
  int GetAnim(int) override { return -1; }
  void StartAnim(int index, float blend, bool loop) override;
  void StopAnim(int index) override;

  gmCommandBase* GetAlertCommand() override { return nullptr; }
  gmCommandBase* GetMeleeHitReactionCommand() override;
  gmCommandBase* GetDeathCommand() override;
  gmCommandBase* GetJumpCommand() override { return nullptr; }
  gmCommandBase* GetShieldCommand() override { return nullptr; }
  gmCommandBase* GetPunchCommand() override { return nullptr; }
  gmCommandBase* GetKnockDownCommand() override { return nullptr; }
  gmCommandBase* GetIdleCommand() override;
  gmCommandBase* GetDropFromSkyCommand() override { return nullptr; }
  gmCommandBase* GetMoveCommand() override;
  gmCommandBase* GetTurnCommand() override { return nullptr; }
  gmCommandBase* GetAttackCommand(int) override;
  gmCommandBase* GetSearchCommand() override;
  void SetupCommands();

  float GetReloadTimer() const { return c_neverReloaded; }
  // Whether a salvo may start now: not while the player's robot ragdolls (that pushes the reload back), nor
  // while reloading, nor against an opponent beyond the creature's "ArtilleryAttackRange".
  bool CanStartAttack();
  void SetTortoiseAnimationPlayDirection(bool reverse) { m_tortoiseStartDesc.reverse = reverse; }
  void UpdateTurret(float dt);

  // What the tests, the goals and the mortar read.
  float GetWeaponError() const { return m_weaponError; }
  int GetWeaponStrikes() const { return m_weaponStrikes; }
  float GetReloadTimeLeft() const { return m_reloadTimer; }
  void SetReloadTimeLeft(float seconds) { m_reloadTimer = seconds; }
  const gmStartAnimDesc& GetTortoiseStartDesc() const { return m_tortoiseStartDesc; }
  bool IsSmokeStarted() const { return m_smokeStarted; }
  int GetSmokeParticleCount() const { return m_smokeParameters.particles; }
  bool IsShieldOn() const { return m_shieldOn; }
  // Starts the shield effect again (the creature does when a pulse's time runs out while it turtles).
  void StartShield();
  void EndShield();
  gmActorWeaponBallistic* GetLeftMortar() const { return m_leftMortar; }
  gmActorWeaponBallistic* GetRightMortar() const { return m_rightMortar; }
  gmAttackArtilleryGuyMortar* GetMortarAttack() const { return m_attackCommand; }

 protected:
  void DoInitialise(const mlVector3D& position, const mlQuaternion& orientation, gmCreatureBase* creature) override;
  void DoUninitialise() override;
  anAnimationActor* MakeAnimationActor() override;

 private:
  struct ShieldParameters {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmStoredParameter<mlQuaternion> orientation = mlQuaternionIdentity;
    gmStoredParameter<mlVector3D> scale = mlVector3D(1.0f, 1.0f, 1.0f);
  };
  struct SmokeParameters {
    gmStoredParameter<mlVector3D> position = mlVector3DZero;
    gmIntParameter particles = 0;
  };
  void MakeEffects();
  void UpdateSmoke();
  int Id() const;

  static gmActorArtilleryGuyStaticData* s_setupData;
  static const gmDismemberSetup* s_explosionSetup;

  gmIdleCommand* m_idleCommand = nullptr;
  gmMoveHovercraft* m_moveCommand = nullptr;
  gmSearchCommand_Animated* m_searchCommand = nullptr;
  gmShadelingDeath* m_deathCommand = nullptr;
  gmAttackArtilleryGuyMortar* m_attackCommand = nullptr;
  gmShadelingMeleeHitReaction* m_meleeHitReactionCommand = nullptr;
  gmStartAnimDesc m_tortoiseStartDesc = {1.0f, false, 0.3f, 1.0f};
  gmActorWeaponBallistic* m_leftMortar = nullptr;
  gmActorWeaponBallistic* m_rightMortar = nullptr;
  float m_weaponError = c_defaultWeaponError;
  int m_weaponStrikes = c_defaultWeaponStrikes;
  float m_reloadTimer = 0.0f;
  ShieldParameters m_shieldParameters;
  gmDataDrivenEffectInstance* m_shieldEffect = nullptr;
  bool m_shieldOn = false;
  SmokeParameters m_smokeParameters;
  gmDataDrivenEffectInstance* m_smokeEffect = nullptr;
  bool m_smokeStarted = false;
  anAnimationActorNodeData* m_bodyNode = nullptr;
};
