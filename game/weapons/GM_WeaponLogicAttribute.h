// The logic of a weapon type: its range and its projectiles' start speed.
// Least form: the base answers 0 for both; a test or a type's set-up may give values.
#pragma once

class gmWeaponLogicAttribute {
 public:
  virtual ~gmWeaponLogicAttribute() = default;
  virtual float GetRange() const { return m_range; }
  virtual float GetStartVelocity() const { return m_startVelocity; }

  void SetRange(float range) { m_range = range; }
  void SetStartVelocity(float speed) { m_startVelocity = speed; }

 private:
  float m_range = 0.0f;
  float m_startVelocity = 0.0f;
};
