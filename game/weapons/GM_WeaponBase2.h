// One weapon of the weapon system, lent by its type's manager to whoever carries it: it is mounted on a
// muzzle (an animation node, a world transform, or a transform local to a node) and fires from there.
// Least form: it records its calls ("Fire", "UnFire", "SetCharge", "Reset", "SetGunState <key>") in its own list and in
// the game's call record, answers Fire with its `fireResult`, and keeps its gun states by key. A weapon given a
// report name also writes each shot to the debug output ("gmWeaponBase2: <name> Fire").
#pragma once
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/weapons/GM_WeaponState.h"

#include <map>
#include <string>
#include <vector>

class anAnimationActorNodeData;
class gmCreatureBase;
class gmWeaponLogicAttribute;

class gmWeaponBase2 {
 public:
  // The attribute is the type's, not owned.
  explicit gmWeaponBase2(gmWeaponLogicAttribute* attribute = nullptr) : m_attribute(attribute) {}
  virtual ~gmWeaponBase2() = default;
  gmWeaponBase2(const gmWeaponBase2&) = delete;
  gmWeaponBase2& operator=(const gmWeaponBase2&) = delete;

  virtual void SetMuzzleByAnimationNode(anAnimationActorNodeData* node);
  virtual void SetMuzzleByTransform(mlTransform* transform);
  virtual void SetMuzzleByAnimationNodeAndTransform(anAnimationActorNodeData* node, mlTransform* transform);
  virtual void SetWeaponOwner(gmCreatureBase* owner) { m_owner = owner; }
  // Non-zero when the key is known.
  virtual int GetGunState(int key, gmWeaponState& state) const;
  virtual int SetGunState(int key, const gmWeaponState& state);
  virtual void Reset();
  // True when a shot left.
  virtual bool Fire();
  virtual int UnFire(float time);
  // The level a charging weapon has reached (0 to 1); recorded as "SetCharge <level>".
  virtual void SetCharge(float charge);

  // The muzzle's world position: the node's (with the local transform's offset), or the world transform's.
  mlVector3D GetGunPosition() const;
  gmWeaponLogicAttribute* GetLogicAttribute() const { return m_attribute; }
  gmCreatureBase* GetWeaponOwner() const { return m_owner; }
  void SetReportName(const char* name) { m_reportName = name != nullptr ? name : ""; }
  const std::string& GetReportName() const { return m_reportName; }
  anAnimationActorNodeData* GetMuzzleNode() const { return m_node; }
  mlTransform* GetMuzzleTransform() const { return m_transform; }

  std::vector<std::string> calls;
  bool fireResult = true;

 protected:
  void Note(const std::string& call);

 private:
  gmWeaponLogicAttribute* m_attribute;
  gmCreatureBase* m_owner = nullptr;
  anAnimationActorNodeData* m_node = nullptr;
  mlTransform* m_transform = nullptr;
  std::map<int, gmWeaponState> m_states;
  std::string m_reportName;
};
