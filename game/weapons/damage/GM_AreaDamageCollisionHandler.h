// The collision handler of one area-damage slot: while the slot's sphere is live, every creature it touches
// is damaged once (rated by the detonating projectile's weapon by its distance from the centre) and every
// destructible background object it touches takes the projectile's damage. A collision entity of a creature's
// material carries its creature, one of a background object's material its damage taker; a moving scene
// object takes damage when its message handler is a damage taker.
#pragma once
#include "collision/PL_CollisionEntity_EventHandler.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/weapons/damage/GM_TakeDamageList.h"

class gmActorMediumGrunt;
class gmCreatureBase;
class gmDamageDetails;
class gmTakeDamageBase;
class gmWeaponProjectileBase2;

class gmAreaDamageCollisionHandler final : public plCollisionEntity_EventHandler {
 public:
  // The collision-material type bits: what an area damages, which of those are creatures, which are
  // background objects; the hit-location bits.
  static constexpr unsigned int c_damageableMask = 0x820116D;
  static constexpr unsigned int c_creatureMask = 0x20016D;
  static constexpr unsigned int c_backgroundMask = 0x8001000;
  static constexpr unsigned int c_backgroundObject = 0x1000;
  static constexpr unsigned int c_hitLocationMask = 0x60;
  // The damaged list's size.
  static constexpr int c_damagedCapacity = 10;
  // The push of a blast: a base and a share of the radius; a grenade's is fixed.
  static constexpr float c_forceBase = 800.0f;
  static constexpr float c_forcePerRadius = 50.0f;
  static constexpr float c_grenadeForce = 2400.0f;

  // Idle: no projectile, frames left -1, radius 1.0, the damaged list made.
  gmAreaDamageCollisionHandler();

  void SceneCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) override { ObjectCollisionHandler(event); }

  // A fresh detonation: the list emptied, the projectile, centre and radius kept, two frames to live.
  void Begin(gmWeaponProjectileBase2* projectile, const mlVector3D& centre, float radius);
  // One frame less; true when this was the last.
  bool Age();
  // A slot is free when its frames are spent.
  bool IsLive() const { return m_framesLeft > 0; }
  int GetFramesLeft() const { return m_framesLeft; }
  gmWeaponProjectileBase2* GetProjectile() const { return m_projectile; }
  void ClearProjectile() { m_projectile = nullptr; }
  const mlVector3D& GetCentre() const { return m_centre; }
  float GetRadius() const { return m_radius; }
  const gmTakeDamageList& GetDamagedList() const { return m_damaged; }

  // The damage taker of a background object a scene report names: the scene's moving object whose message
  // handler is a damage taker (checked), with its model's centre and radius; null for any other.
  static gmTakeDamageBase* SceneDamageTaker(const plCollisionEvent& event, mlVector3D& centre, float& radius);

  // Whether a standing riot shield covers the soldier against a blow from `from`: walking its hit locations in
  // order, the first strictly nearer `from` than the shield decides (the shield's own volume covers); none
  // nearer, the shield covers.
  static bool RiotShieldCovers(const gmActorMediumGrunt& soldier, const mlVector3D& from);

  // What a victim of the creature mask is rated as: the area's record for `creature` at `victimCentre`
  // (of a model of `victimRadius`), before its special rules.
  void BuildCreatureRecord(gmDamageDetails& record, gmCreatureBase* creature, const mlVector3D& victimCentre,
                           float victimRadius) const;

 private:
  void DamageCreature(const plCollisionEvent& event, gmCreatureBase* creature, const mlVector3D& victimCentre,
                      float victimRadius);

  mlVector3D m_centre = mlVector3DZero;
  gmTakeDamageList m_damaged;
  gmWeaponProjectileBase2* m_projectile = nullptr;
  int m_framesLeft = -1;
  float m_radius = 1.0f;
};
