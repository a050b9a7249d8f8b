// The collision handler of a flak shell's body and of its proximity sensor. It deals no damage itself: a
// contact with a material whose type bits share one with its trigger mask asks the shell's motion to
// detonate (only a flying shell does), switches this handler off and tells the creatures near the shell.
// The burst, its area damage and its effect follow in the shell's update.
#pragma once
#include "game/weapons/handlers/GM_WeaponCollisionHandler.h"

class gmWeaponProjectileBase2;

class gmWeaponEmptyCollisionHandler : public gmWeaponCollisionHandler {
 public:
  // The body's mask: enemies, hit locations, incidental background, moving platforms, trees and warp gates.
  static constexpr unsigned int c_bodyTriggerMask = 0x0D011078;
  // The sensor's mask: enemy bodies and hit locations.
  static constexpr unsigned int c_sensorTriggerMask = 0x78;

  // Disabled.
  gmWeaponEmptyCollisionHandler(gmWeaponProjectileBase2* projectile, unsigned int triggerMask)
      : m_projectile(projectile), m_triggerMask(triggerMask) {}

  void SceneCollisionHandler(const plCollisionEvent& event) override { Trigger(event); }
  void ObjectCollisionHandler(const plCollisionEvent& event) override { Trigger(event); }
  void ObjectCollisionHandler_SubEntity(const plCollisionEvent& event) override { ObjectCollisionHandler(event); }
  // Creature message 5 within the weapon's "BroadcastRangeImpact".
  void BroadcastImpactMessage(const mlVector3D& position) override;

  gmWeaponProjectileBase2* GetProjectile() const { return m_projectile; }
  unsigned int GetTriggerMask() const { return m_triggerMask; }

 private:
  void Trigger(const plCollisionEvent& event);

  gmWeaponProjectileBase2* m_projectile;
  unsigned int m_triggerMask;
};
