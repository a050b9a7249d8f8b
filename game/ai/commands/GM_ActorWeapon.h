// One weapon of the weapon system carried by an enemy's body: reserved at Initialise and mounted on a
// muzzle node of the actor's skeleton, it works out each frame where to point (CalculateTarget), turns the
// muzzle there (Aim), decides whether a shot is allowed (game state, protected friends in the line of fire,
// a muzzle inside a wall) and fires, charges or releases.
// Derived kinds in other folders override by position: keep the order of the virtual operations.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/ai/commands/GM_ActorWeaponSetup.h"
#include "game/weapons/GM_WeaponState.h"

class anAnimationActor;
class anAnimationActorNodeData;
class gmActorBase;
class gmActorInterestPointInfo;
class gmCreatureBase;
class gmKnowledgeModel;
class gmWeaponBase2;

class gmActorWeapon {
 public:
  // Added to a friend's "ApproxRadius" for the line-of-fire test.
  static constexpr float c_friendMargin = 1.25f;
  static constexpr float c_defaultApproxHeight = 5.0f;
  // The scene types a muzzle may not poke into.
  static constexpr int c_clearanceSceneMask = 0x0F000000;
  static constexpr std::uint64_t c_heavyGruntType = 0x1000ull;

  explicit gmActorWeapon(gmActorBase* actor);
  virtual ~gmActorWeapon();
  gmActorWeapon(const gmActorWeapon&) = delete;
  gmActorWeapon& operator=(const gmActorWeapon&) = delete;

  virtual bool IsReadyToFire();
  virtual void CalculateTarget();
  virtual void Aim();
  virtual void AimWhereMuzzleIsPointed();
  // A non-zero offset (actor space) must be clear of the level first.
  virtual bool Fire(const mlVector3D& offset);
  virtual void UnFire(float time);
  virtual void Reset();
  virtual void Charge(float) {}
  // Non-zero when the weapon knows the key; 0 without a weapon.
  virtual float GetWeaponState(int key, gmWeaponState& state) const;
  virtual float SetWeaponState(int key, const gmWeaponState& state);
  virtual void ConstrainMuzzleDirection();

  // Reserves and mounts the weapon; `node` null takes the set-up's muzzle node index. No muzzle node, or a
  // manager that cannot lend a weapon, is fatal; a type without a manager leaves it without a weapon.
  void Initialise(gmCreatureBase* owner, anAnimationActorNodeData* node);
  void Uninitialise();

  // 0 without a weapon.
  float GetWeaponRange() const;
  // The weapon's gun position; the muzzle node's place without a weapon.
  mlVector3D GetMuzzlePosition() const;
  mlQuaternion GetMuzzleOrientation() const;
  void SetMuzzleOrientation(const mlQuaternion& orientation);
  void ResetMuzzleOrientation();
  bool PermittedToFire();
  bool WillHitProtectedFriends();
  bool IsWeaponClearOfCollision(const mlVector3D& offset);

  gmActorWeaponSetup* GetSetup() const { return m_setup; }
  gmWeaponBase2* GetWeapon() const { return m_weapon; }
  gmActorInterestPointInfo* GetInterest() const { return m_interest; }
  const mlVector3D& GetTarget() const { return m_target; }
  const mlTransform& GetMuzzleTransform() const { return m_muzzleTransform; }
  anAnimationActorNodeData* GetMuzzleNode() const { return m_muzzleNode; }
  bool IsInitialised() const { return m_initialised; }

 protected:
  anAnimationActor* AnimActor() const;
  gmKnowledgeModel* Knowledge() const;
  mlTransform MuzzleNodeWorld() const;
  // The target offset turned into world space and added to the target.
  void AddTargetOffset();

  gmActorWeaponSetup* m_setup;
  bool m_initialised = false;
  gmWeaponBase2* m_weapon = nullptr;
  mlVector3D m_target = mlVector3DZero;
  anAnimationActorNodeData* m_muzzleNode = nullptr;
  mlTransform m_muzzleTransform;
  mlQuaternion m_restRotation = mlQuaternionIdentity;
  gmActorInterestPointInfo* m_interest;
};
