// The motion of bullets and bolts: straight along the launch heading, speeding up to the top speed, until the
// distance travelled reaches the range (the step that reaches it still moves).
#pragma once
#include "game/weapons/logic/GM_WeaponLogic2.h"

class gmWeaponLogicAttribute_StraightProjectile;

class gmWeaponLogic2_StraightProjectile : public gmWeaponLogic2 {
 public:
  void Init() override;
  void Update(float dt) override;
  mlVector3D GetVelocityNormalised() const override { return GetMatrix().row0; }
  float GetVelocityForce() const override { return m_speed; }

  // The type's tuning, not owned; set by the manager before the first firing.
  void SetLogicAttribute(const gmWeaponLogicAttribute_StraightProjectile* attribute) { m_attribute = attribute; }
  float GetSpeed() const { return m_speed; }
  float GetDistance() const { return m_distance; }

 private:
  float m_speed = 0.0f;
  float m_distance = 0.0f;
  const gmWeaponLogicAttribute_StraightProjectile* m_attribute = nullptr;
};
