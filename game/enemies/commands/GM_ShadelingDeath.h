// The death of an enemy body, chosen from its configuration and the damage that killed it: a ragdoll pushed
// by the killing weapon that bursts into limbs after a random time or when it strikes the scene, a burst into
// limbs at once, or an animated death that slides the body along the hit. It plays the death to its end and
// marks the actor dead.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/actors/GM_DamageDetails.h"
#include "game/ai/commands/GM_DeathCommand.h"

class anAnimationSource;
class gmAnimationControllerDismember;
class gmAnimationControllerRagdoll;
class gmAnimationMixer;
struct gmProceduralAnimData;

class gmShadelingDeath : public gmDeathCommand {
 public:
  enum DeathState : int {
    DeathState_RagdollMissile = 0,
    DeathState_RagdollBlast = 1,
    DeathState_RagdollHeavyShot = 2,
    DeathState_RagdollOther = 3,
    DeathState_Explosion = 4,
    DeathState_Animated = 5,
    DeathState_None = 6,
  };
  // The ragdoll bursts at the latest after 2 + 2r seconds, on striking the scene once past half a second.
  static constexpr float c_ragdollTimeBase = 2.0f;
  static constexpr float c_ragdollTimeRandom = 2.0f;
  static constexpr float c_ragdollContactTime = 0.5f;
  // The limbs are given up after 10 seconds.
  static constexpr float c_explosionTimeLimit = 10.0f;
  static constexpr float c_weakForce = 1.0f;
  static constexpr float c_defaultForce = 25.0f;
  static constexpr float c_slideTime = 0.49f;
  static constexpr float c_missilePush = 2400.0f;
  static constexpr float c_heavyShotPush = 1500.0f;
  static constexpr float c_otherPush = 2000.0f;
  static constexpr float c_explosionStep = 0.033333335f;
  // Body types of the ragdoll joint database.
  static constexpr int c_lightSoldierBody = 1;

  explicit gmShadelingDeath(gmActorSimple* actor);

  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return m_active; }
  void Initialise() override {}
  // False only when no death could be chosen (the actor is then dead at once).
  bool Start(const gmDamageDetails& damage, std::vector<mlVector3D>* jointVelocities) override;
  virtual void Stop() { SnapStop(); }
  // Further damage while the ragdoll runs bursts it, when the explosion is possible.
  virtual void AddDamage(const gmDamageDetails& damage);
  virtual void StopProceduralControllers() {}

  int CalculateDeathState(const gmDamageDetails& damage);
  bool IsRagDollDeathRequired(const gmDamageDetails& damage) const;
  // The first recorded damage of the kind's weapon group (3: any), or null.
  const gmDamageDetails* GetDamageEvent(int kind) const;
  // 0 high left, 1 high right, 2 low left, 3 low right.
  int GetHitZone() const;

  // Configuration, written by the owner after construction.
  int deathAnimation = -1;
  int ragdollSlot = -1;
  int explosionSlot = -1;
  bool slide = true;
  bool holdAtEnd = false;
  float completionDelay = 0.0f;

  // The body's ragdoll controller: one the owner set, else the mixer's procedural slot, else the animation
  // actor's "ragdoll" controller; null without one. It takes its ragdoll from the controller's pool.
  void SetRagdollController(gmAnimationControllerRagdoll* controller) { m_ragdollController = controller; }
  gmAnimationControllerRagdoll* GetRagdollController() const;
  // The mixer's procedural slot, or the animation actor's controller "EXPLODE"; null without one.
  gmAnimationControllerDismember* GetExplosionController() const;
  // The owner's "EXPLODE" source, registered with the body (and its procedural table given to the mixer) the
  // first time a death asks for the controller: making the controller draws from the shared generator, so
  // bodies that never die draw nothing.
  void SetExplosionSource(anAnimationSource* source, gmProceduralAnimData* table, int count) {
    m_explosionSource = source;
    m_proceduralTable = table;
    m_proceduralCount = count;
  }

  int GetDeathState() const { return m_deathState; }
  float GetRagdollTimeLimit() const { return m_ragdollTimeLimit; }
  float GetRagdollTime() const { return m_ragdollTime; }
  const mlVector3D& GetThrowDirection() const { return m_throwDirection; }
  float GetSlideDistance() const { return m_slideDistance; }
  float GetSlideSpeed() const { return m_slideSpeed; }

 private:
  gmAnimationMixer* Mixer() const;
  // GetExplosionController, registering the owner's source first when the body has none yet.
  gmAnimationControllerDismember* ExplosionController();
  // GetRagdollController, giving the body the ragdoll manager's source first when it has none.
  gmAnimationControllerRagdoll* RagdollController();
  bool ExplosionPossible();
  void PlayDeathSounds();
  void StartAnimatedDeath();
  void StartRagDollDeath(std::vector<mlVector3D>* jointVelocities);
  void PushRagDoll();
  void StartExplosionDeath();
  void UpdateAnimatedDeath(float dt);
  std::uint64_t CreatureType() const;

  bool m_active = false;
  mlVector3D m_throwDirection = mlVector3D(1.0f, 0.0f, 0.0f);
  mlQuaternion m_targetOrientation = mlQuaternionIdentity;
  float m_slideDistance = 0.0f;
  // Holds the damage force until the animated death starts.
  float m_slideSpeed = 0.0f;
  int m_deathState = DeathState_None;
  gmDamageDetails m_damage;
  float m_ragdollTimeLimit = 0.0f;
  float m_timeSinceAnimationEnded = 0.0f;
  // The ragdoll's time since it started (the controller keeps none of its own).
  float m_ragdollTime = 0.0f;
  gmAnimationControllerRagdoll* m_ragdollController = nullptr;
  anAnimationSource* m_explosionSource = nullptr;
  gmProceduralAnimData* m_proceduralTable = nullptr;
  int m_proceduralCount = 0;
};
