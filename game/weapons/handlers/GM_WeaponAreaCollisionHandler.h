// The collision handler of shells, rockets and grenades: a creature, a shield or the world sets off area
// damage at the contact; the world at a grazing angle bounces the shot on instead, when the family allows it.
// The family ends the projectile itself; the handler only switches its collision off.
#pragma once
#include "game/weapons/handlers/GM_WeaponCollisionHandler.h"

class gmWeaponProjectileBase2;

class gmWeaponAreaCollisionHandler : public gmWeaponCollisionHandler {
 public:
  // A rebounding shot is put at least this fast (in units past the contact) along its new direction.
  static constexpr float c_minimumReboundSpeed = 2.0f;

  // Disabled; `reboundThreshold` 0 or less never rebounds.
  explicit gmWeaponAreaCollisionHandler(gmWeaponProjectileBase2* projectile, float reboundThreshold = 0.0f)
      : m_reboundThreshold(reboundThreshold), m_projectile(projectile) {}

  // Rebound when n.(-v) is below the threshold and the logic can; else explode.
  void SceneCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) override { ObjectCollisionHandler(event); }
  void BroadcastImpactMessage(const mlVector3D& position) override;
  virtual void Setup() {}
  virtual void Cleanup() {}

  void SetReboundThreshold(float threshold) { m_reboundThreshold = threshold; }
  float GetReboundThreshold() const { return m_reboundThreshold; }
  gmWeaponProjectileBase2* GetProjectile() const { return m_projectile; }

 private:
  // Area damage of the manager's explosion radius at the contact; collision off; the projectile's object
  // impact; the broadcast; this handler off.
  void Explode(const plCollisionEvent& event);

  float m_reboundThreshold;
  gmWeaponProjectileBase2* m_projectile;
};
