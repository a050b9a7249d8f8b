// The electric arc beam's collision handler. The beam finds what it strikes with ray tests, so no collision
// entity ever reports to it; the beam uses it to tell the creatures near a hit that something struck there.
#pragma once
#include "game/weapons/handlers/GM_WeaponCollisionHandler.h"

class gmWeaponProjectileBase2;

class gmElectricArcCollisionHandler : public gmWeaponCollisionHandler {
 public:
  // Disabled.
  explicit gmElectricArcCollisionHandler(gmWeaponProjectileBase2* projectile) : m_projectile(projectile) {}

  void NormalisationHandler() override {}
  void SceneCollisionHandler(const plCollisionEvent&) override {}
  void ObjectCollisionHandler(const plCollisionEvent&) override {}
  // Creature message 5 within the weapon's "BroadcastRangeImpact", when the weapon type's impacts are heard.
  void BroadcastImpactMessage(const mlVector3D& position) override;
  void Setup() {}
  // The handler keeps no contacts.
  void Cleanup() {}

  gmWeaponProjectileBase2* GetProjectile() const { return m_projectile; }

 private:
  gmWeaponProjectileBase2* m_projectile;
};
