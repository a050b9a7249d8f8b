// Throws an enemy off its feet after a heavy hit and gets it up again; the kind of damage decides how the body
// falls. An animated knock-down slides the body back along the blow for the first 0.7 s of its knock-down
// animation (held down there after an EMP hit), and the rest of the animation brings it up. A ragdoll
// knock-down makes the body a ragdoll pushed by the hit's kind: thrown by an explosion or a blast weapon,
// launched, pushed hard, held at a tractor beam's end, sucked into a vortex or pulled by an implosion. When the
// ragdoll has settled the soldier stands up with a front or back get-up animation. While the body flies, its
// hits on the scene hurt it.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_CommandBase.h"

#include <cstdint>
#include <memory>
#include <vector>

class gmAnimationControllerRagdoll;
class gmAnimationMixer;
class gmDamageDetails;
class gmLauncherImpactDarkVitrion;
class gmLauncherProjectile_Vortex;
class gmRagDoll;
class gmTractorBeamProjectile;

enum gmKnockDownState : int {
  KnockDown_Animated = 0,
  KnockDown_Explosion = 1,
  KnockDown_Blast = 2,
  KnockDown_EMP = 3,
  KnockDown_Launch = 4,
  KnockDown_Push = 5,
  KnockDown_TractorBeam = 6,
  KnockDown_Vortex = 7,
  KnockDown_Implosion = 8,
  KnockDown_JetBoss = 9,
  KnockDown_Settling = 10,
  KnockDown_GettingUp = 11,
  KnockDown_None = 12,
};

class gmKnockDownCommand : public gmCommandBase {
 public:
  // The owner's settings (-1: none).
  struct KnockDownData {
    int knockDownAnim = 19;
    int getUpFrontAnim = -1;
    int getUpBackAnim = -1;
    // The mixer's procedural slot of the ragdoll controller; -1 forbids ragdoll knock-downs.
    int ragdollSlot = 46;
    // Started and at once stopped when the command ends.
    int resetAnim = -1;
    // False: every knock-down pushes with the lowest strength.
    bool useHitForce = true;
  };

  // The push: half the hit's force, at least 5, at most 25 (a sentry drone 50).
  static constexpr float c_forceShare = 0.5f;
  static constexpr float c_lowestStrength = 5.0f;
  static constexpr float c_strengthCap = 25.0f;
  static constexpr float c_droneStrengthCap = 50.0f;
  // The animated slide (as the knock-back's).
  static constexpr float c_slideTime = 0.49f;
  static constexpr float c_slideFullTime = 0.28f;
  static constexpr float c_slideEndTime = 0.7f;
  static constexpr float c_turnFraction = 0.05f;
  // Creature types tested here.
  static constexpr std::uint64_t c_lightSoldier = 0x400;
  static constexpr std::uint64_t c_mediumSoldier = 0x800;
  static constexpr std::uint64_t c_sergeant = 0x10000;
  static constexpr std::uint64_t c_shieldArm = 0x20000;
  static constexpr std::uint64_t c_jetSniper = 0x40000;
  static constexpr std::uint64_t c_guerrilla = 0x80000;
  static constexpr std::uint64_t c_sentryDrone = 0x1000000;
  static constexpr std::uint64_t c_jetBoss = 0x8000000;
  static constexpr std::uint64_t c_tankBoss = 0x10000000;
  // The damage a flying body takes from its own collisions.
  static constexpr int c_collisionHit = 0x4000;
  static constexpr int c_collisionWeapon = 67;
  static constexpr float c_collisionCap = 100.0f;

  explicit gmKnockDownCommand(gmActorSimple* actor);
  ~gmKnockDownCommand() override;

  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_active; }
  bool IsMoving() override { return m_active; }
  void Initialise() override {}
  virtual bool Start(const gmDamageDetails& hit);
  virtual void Stop();
  // A further hit while the command runs.
  void AddDamage(const gmDamageDetails& hit);
  // Empties `out`, then, while the command runs with a ragdoll, each joint's velocity in joint order.
  void GetRagDollVelocitySnapshot(std::vector<mlVector3D>& out) const;

  // The state a hit would knock the body into.
  int GetKnockDownState(const gmDamageDetails& hit) const;
  // The ragdoll controller: the mixer's procedural slot, else the animation actor's "ragdoll" controller.
  gmAnimationControllerRagdoll* GetRagdollController() const;

  KnockDownData* GetData() { return m_data.get(); }
  int GetState() const { return m_state; }
  const mlVector3D& GetKnockDirection() const { return m_knockDirection; }
  const mlQuaternion& GetFacing() const { return m_facing; }
  float GetSlideDistance() const { return m_slideDistance; }
  float GetStrength() const { return m_strength; }
  float GetPlaybackSpeed() const { return m_playbackSpeed; }
  float GetStayDownTime() const { return m_stayDownTime; }
  float GetStayDownClock() const { return m_stayDownClock; }
  float GetRestTimer() const { return m_restTimer; }
  int GetCurrentAnim() const { return m_currentAnim; }
  float GetBeamLength() const { return m_beamLength; }
  gmTractorBeamProjectile* GetBeamProjectile() const { return m_beamProjectile; }

 private:
  gmAnimationMixer* Mixer() const;
  std::uint64_t CreatureType() const;
  bool IsType(std::uint64_t bits) const { return (CreatureType() & bits) != 0; }
  gmRagDoll* RagDoll() const;
  void StartAnimated(const gmDamageDetails& hit);
  void StartRagDoll(const gmDamageDetails& hit);
  void ApplyEffect(int kind, const gmDamageDetails& hit);
  void ApplyModelCentreVelocity(gmRagDoll& ragdoll) const;
  void CatchBeam(gmTractorBeamProjectile* projectile);
  float HitLocationRadius() const;
  void UpdateAnimated(float dt);
  void UpdateBeam();
  void UpdateVortex(float dt);
  void UpdateImplosion();
  void UpdateSettling(float dt);
  void UpdateGettingUp(float dt);
  void CollisionDamage();
  // Into settling: the ragdoll lets go of what held it.
  void Release();
  void StopCommon(bool snap);
  bool AnimFinished(int anim, float dt) const;

  std::unique_ptr<KnockDownData> m_data;
  bool m_active = false;
  mlVector3D m_knockDirection = mlVector3D(1.0f, 0.0f, 0.0f);
  mlQuaternion m_facing = mlQuaternionIdentity;
  float m_slideDistance = 1.0f;
  float m_strength = 1.0f;
  float m_playbackSpeed = 1.0f;
  int m_state = KnockDown_None;
  int m_currentAnim = -1;
  gmTractorBeamProjectile* m_beamProjectile = nullptr;
  mlVector3D m_beamHead = mlVector3DZero;
  mlVector3D m_beamTail = mlVector3DZero;
  float m_beamLength = 0.0f;
  gmLauncherImpactDarkVitrion* m_implosion = nullptr;
  gmLauncherProjectile_Vortex* m_vortex = nullptr;
  mlVector3D m_implosionCentre = mlVector3DZero;
  mlVector3D m_implosionDirection = mlVector3DZero;
  float m_implosionForce = 0.0f;
  float m_vortexTime = 0.0f;
  float m_stayDownTime = 0.0f;
  float m_stayDownClock = 0.0f;
  float m_restTimer = 0.0f;
  // The ragdoll's time since it started (the controller keeps none of its own).
  float m_ragdollTime = 0.0f;
};
