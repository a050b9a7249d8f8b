// The motion of unguided missiles: straight along the launch heading, the speed changed first each frame and
// held between 0 and the top speed (a braking rocket comes to rest), until the range is passed.
#pragma once
#include "game/weapons/logic/GM_WeaponLogic2.h"

class gmWeaponLogicAttribute_StraightRocket;

class gmWeaponLogic2_StraightRocket : public gmWeaponLogic2 {
 public:
  void Init() override;
  void Update(float dt) override;
  // Inactive, then ready for the next firing.
  void Reset() override;
  bool HasVelocity() const override { return true; }
  mlVector3D GetVelocity() const override { return GetMatrix().row0 * m_speed; }
  const gmPathEstimator* GetPathEstimator() const override;

  void SetLogicAttribute(const gmWeaponLogicAttribute_StraightRocket* attribute) { m_attribute = attribute; }
  float GetSpeed() const { return m_speed; }
  float GetDistance() const { return m_distance; }

 private:
  float m_speed = 0.0f;
  float m_distance = 0.0f;
  const gmWeaponLogicAttribute_StraightRocket* m_attribute = nullptr;
};
