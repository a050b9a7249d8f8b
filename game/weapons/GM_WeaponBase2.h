// The gun an actor, turret, vehicle or companion ability holds, lent by its type's manager: it knows its
// muzzle (a scene node, a bone of its owner's body, a transform, or a bone with an offset), its owner and its
// manager, and fires by taking a projectile from the manager and launching it from the muzzle. Families
// derive it.
// Least form: besides firing it records its calls ("Fire", "UnFire", "SetCharge", "Reset", "SetGunState <key>")
// in its own list and in the game's call record, keeps its gun states by key, and a weapon given a report name
// writes each shot to the debug output ("gmWeaponBase2: <name> Fire"). Lent by a manager that pools no
// projectiles (a test's), Fire answers `fireResult`.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/weapons/GM_WeaponState.h"

#include <map>
#include <string>
#include <vector>

class anAnimationActorNodeData;
class gmCreatureBase;
class gmWeaponLogicAttribute;
class gmWeaponManagerBase2;
class gmWeaponProjectileBase2;
class gxSceneNode;

template <class T>
class gmWeaponPoolList;

class gmWeaponBase2 {
 public:
  // A test may give the weapon a logic attribute of its own (not owned); otherwise GetLogicAttribute reads
  // its manager's.
  explicit gmWeaponBase2(gmWeaponLogicAttribute* attribute = nullptr) : m_ownAttribute(attribute) {}
  virtual ~gmWeaponBase2() = default;
  gmWeaponBase2(const gmWeaponBase2&) = delete;
  gmWeaponBase2& operator=(const gmWeaponBase2&) = delete;

  virtual void Update(float) {}
  // One muzzle kind at a time: each setter clears the others (the last sets a bone and its offset).
  virtual void SetMuzzleBySceneNode(gxSceneNode* node);
  virtual void SetMuzzleByAnimationNode(anAnimationActorNodeData* node);
  virtual void SetMuzzleByTransform(mlTransform* transform);
  virtual void SetMuzzleByAnimationNodeAndTransform(anAnimationActorNodeData* node, mlTransform* transform);
  virtual void SetWeaponOwner(gmCreatureBase* owner) { m_owner = owner; }
  // Non-zero when the key is known.
  virtual int GetGunState(int key, gmWeaponState& state) const;
  virtual int SetGunState(int key, const gmWeaponState& state);
  virtual void Reset();
  // The muzzle's place and this weapon given to the projectile, which starts its flight there.
  virtual void InitialiseProjectileForFiring(gmWeaponProjectileBase2* projectile);
  // A manager with a free projectile.
  virtual bool CanFire();
  // The level a charging weapon has reached (0 to 1); recorded as "SetCharge <level>".
  virtual void SetCharge(float charge);
  // A projectile from the manager, launched from the muzzle with its effects at the manager's weapon level;
  // false, and nothing changed, when none is free.
  virtual bool Fire();
  virtual int UnFire(float time);
  // Back to the manager.
  virtual void ReclaimProjectile(gmWeaponProjectileBase2* projectile);

  void SetWeaponManager(gmWeaponManagerBase2* manager) { m_manager = manager; }
  gmWeaponManagerBase2* GetWeaponManager() const { return m_manager; }
  // The muzzle's world position: the scene node's; the bone's plus its orientation applied to the offset;
  // the bone's; the transform's translation; else the origin.
  mlVector3D GetGunPosition() const;
  // The muzzle's world orientation (the player's aim for the player's muzzle node or bone).
  mlQuaternion GetGunOrientation() const;

  gmWeaponLogicAttribute* GetLogicAttribute() const;
  gmCreatureBase* GetWeaponOwner() const { return m_owner; }
  void SetReportName(const char* name) { m_reportName = name != nullptr ? name : ""; }
  const std::string& GetReportName() const { return m_reportName; }
  gxSceneNode* GetMuzzleSceneNode() const { return m_sceneNode; }
  anAnimationActorNodeData* GetMuzzleNode() const { return m_node; }
  mlTransform* GetMuzzleTransform() const { return m_transform; }

  std::vector<std::string> calls;
  bool fireResult = true;

 protected:
  void Note(const std::string& call);

 private:
  friend class gmWeaponPoolList<gmWeaponBase2>;

  // The bone's world transform on the owner's body (the node's scene node's for a node of no owner's body).
  bool NodeWorld(mlVector3D& position, mlQuaternion& orientation) const;
  bool OwnerIsPlayer() const;
  mlQuaternion PlayerAim() const;

  gxSceneNode* m_sceneNode = nullptr;
  anAnimationActorNodeData* m_node = nullptr;
  mlTransform* m_transform = nullptr;
  gmCreatureBase* m_owner = nullptr;
  gmWeaponManagerBase2* m_manager = nullptr;
  gmWeaponLogicAttribute* m_ownAttribute;
  gmWeaponBase2* m_poolPrev = nullptr;
  gmWeaponBase2* m_poolNext = nullptr;
  std::map<int, gmWeaponState> m_states;
  std::string m_reportName;
};
