// The collision handler of a projectile that damages what it touches directly.
// Stand-in: it keeps its switch and last-hit time and deals nothing; the contacts do nothing yet.
#pragma once
#include "collision/PL_CollisionEntity_EventHandler.h"

class gmWeaponProjectileBase2;

class gmWeaponDirectCollisionHandler : public plCollisionEntity_EventHandler {
 public:
  // Disabled, last hit at -1.
  explicit gmWeaponDirectCollisionHandler(gmWeaponProjectileBase2* projectile) : m_projectile(projectile) {}
  virtual ~gmWeaponDirectCollisionHandler() = default;

  void Enable() { m_enabled = true; }
  void Disable() { m_enabled = false; }
  bool IsEnabled() const { return m_enabled; }
  float GetLastHitTime() const { return m_lastHitTime; }
  gmWeaponProjectileBase2* GetProjectile() const { return m_projectile; }

 private:
  gmWeaponProjectileBase2* m_projectile;
  bool m_enabled = false;
  float m_lastHitTime = -1.0f;
};
