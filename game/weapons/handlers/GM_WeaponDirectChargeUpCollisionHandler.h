// The collision handler of the charged machine-gun shot: a fixed direct damage ("DamageMin") whatever the
// charge, and, charged past "ExplosionStartTime", a blast at the contact that grows with the charge.
#pragma once
#include "game/weapons/handlers/GM_WeaponDirectCollisionHandler.h"

class gmWeaponDamageAttribute_DirectChargeUp;

class gmWeaponDirectChargeUpCollisionHandler : public gmWeaponDirectCollisionHandler {
 public:
  // The blast: its start radius and its damage at the edge; the end radius and the full damage grow with the
  // charge past the threshold.
  static constexpr float c_blastStartRadius = 2.0f;
  static constexpr float c_blastEdgeDamage = 10.0f;

  explicit gmWeaponDirectChargeUpCollisionHandler(gmWeaponProjectileBase2* projectile)
      : gmWeaponDirectCollisionHandler(projectile) {}

  void SceneCollisionHandler(const plCollisionEvent& event) override;
  void ObjectCollisionHandler(const plCollisionEvent& event) override;

  // The blast of a shot of charge `charge` at `position` (through the area system's timed explosions), when
  // the charge passes the attribute's "ExplosionStartTime"; nothing otherwise. True when one was placed.
  bool ChargeBlast(const mlVector3D& position, float charge);

 private:
  const gmWeaponDamageAttribute_DirectChargeUp* Attribute() const;
  float DamageMin() const;
  // Reclaim, collision off, handler off (after the blast).
  void FinishCharged(const mlVector3D& position);
};
