// The collision handler of one melee strike, lent by the area-damage system: the striker points its own
// collision volume (a fist, a sword, a charging body) at it for the length of the blow, and every creature
// the volume touches is hit once, light or heavy by the blow's damage. An enemy's blow spares the enemies.
#pragma once
#include "collision/PL_CollisionEntity_EventHandler.h"
#include "foundation/maths/ML_Vector3D.h"

#include <array>
#include <cstdint>
#include <memory>

class gmCreatureBase;
class gmSceneNodeHeightMapHelper;
class plCollisionEvent;
class gmTakeDamageBase;
class gxSceneNode;

class gmMeleeAreaDamageCollisionHandler final : public plCollisionEntity_EventHandler {
 public:
  static constexpr int c_victimCapacity = 10;
  // A blow of at most this much damage is a light hit (type 2, push 40); above it a heavy one (4, 1500).
  static constexpr float c_lightHitDamage = 18.0f;
  static constexpr float c_lightPush = 40.0f;
  static constexpr float c_heavyPush = 1500.0f;
  // The heavy soldier's standard attack reaches only victims lower than this above the ground, and lifts
  // its blow more than the others.
  static constexpr float c_heavyAttackReach = 2.0f;
  static constexpr float c_heavyAttackLift = 1.0f;
  static constexpr float c_attackLift = 0.1f;
  // The collision-material bits a strike damages, of creatures, of destructible objects and of a
  // reflection shield; the creature-type bits of the player and of the shield-carrying soldier.
  static constexpr unsigned int c_damageableMask = 0x820116D;
  static constexpr unsigned int c_creatureMask = 0x20016D;
  static constexpr unsigned int c_backgroundObject = 0x1000;
  static constexpr unsigned int c_reflectionShield = 0x200000;
  static constexpr std::uint64_t c_playerType = 0x2;
  static constexpr std::uint64_t c_shieldSoldier = 0x800;

  // Idle, melee type 3, with a scene node of its own and a height helper over it.
  gmMeleeAreaDamageCollisionHandler();
  ~gmMeleeAreaDamageCollisionHandler();
  gmMeleeAreaDamageCollisionHandler(const gmMeleeAreaDamageCollisionHandler&) = delete;
  gmMeleeAreaDamageCollisionHandler& operator=(const gmMeleeAreaDamageCollisionHandler&) = delete;

  void SceneCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) override { ObjectCollisionHandler(event); }

  // Victims emptied, the attacker kept as the previous one, no attacker, no damage, idle.
  void Reset();
  // Lent to `attacker` for blows of `damage`.
  void Lend(gmCreatureBase* attacker, float damage);
  // One hit of the strike on `victim` from the event.
  void ApplyDamage(gmCreatureBase* victim, const plCollisionEvent& event);
  // Whether a blow of `attacker` leaves `victim` alone: an AI creature's blow never hurts another AI
  // creature. The player's blows, and blows without a striker, spare no one.
  static bool SparedBy(const gmCreatureBase* victim, const gmCreatureBase* attacker);

  bool IsInUse() const { return m_inUse; }
  gmCreatureBase* GetAttacker() const { return m_attacker; }
  gmCreatureBase* GetPreviousAttacker() const { return m_previousAttacker; }
  float GetDamage() const { return m_damage; }
  gmCreatureBase* GetVictim(int index) const { return m_victims[static_cast<std::size_t>(index)]; }
  void SetMeleeType(std::int32_t type) { m_meleeType = type; }
  std::int32_t GetMeleeType() const { return m_meleeType; }
  void SetAttackValue(std::int32_t value) { m_attackValue = value; }
  std::int32_t GetAttackValue() const { return m_attackValue; }
  // The borrower's own: the player's melee keeps its aim here.
  void SetDirection(const mlVector3D& direction) { m_direction = direction; }
  const mlVector3D& GetDirection() const { return m_direction; }

 private:
  // The victim's height above the ground.
  float HeightOf(gmCreatureBase* victim);
  int HitType() const;
  // A blow on a background object: no victim list, direction or push.
  void StrikeObject(gmTakeDamageBase* object, const plCollisionEvent& event);

  mlVector3D m_direction = mlVector3DZero;
  gmCreatureBase* m_attacker = nullptr;
  gmCreatureBase* m_previousAttacker = nullptr;
  std::array<gmCreatureBase*, c_victimCapacity> m_victims{};
  float m_damage = 0.0f;
  std::unique_ptr<gxSceneNode> m_node;
  std::unique_ptr<gmSceneNodeHeightMapHelper> m_heightHelper;
  std::int32_t m_meleeType = 3;
  std::int32_t m_attackValue = 0;
  bool m_inUse = false;
};
