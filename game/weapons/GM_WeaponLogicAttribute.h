// The motion tuning of one weapon type (speeds, accelerations, turn rates, travel range), read once from the
// logic object its weapon record links to. The base reads nothing and serves the types that need no motion
// tuning; each motion kind derives from it, and the motions read their kind's fields every frame.
#pragma once

class dbObject;

class gmWeaponLogicAttribute {
 public:
  gmWeaponLogicAttribute() = default;
  virtual ~gmWeaponLogicAttribute() = default;
  gmWeaponLogicAttribute(const gmWeaponLogicAttribute&) = delete;
  gmWeaponLogicAttribute& operator=(const gmWeaponLogicAttribute&) = delete;

  // Reads each key of the kind the object (or its type chain) has; a missing key keeps the field.
  virtual void LoadAttribute(dbObject*) {}
  virtual void SaveAttribute() {}
  virtual float GetStartVelocity() const { return 0.0f; }
  virtual float GetAcceleration() const { return 0.0f; }
  virtual float GetMaxVelocity() const { return 0.0f; }
  // How far a shot travels: the travel distance scaled by the range multiplier; 0 in the base.
  virtual float GetRange() const { return 0.0f; }
  // Replaces the range multiplier (it does not multiply); the base has none.
  virtual void SetWeaponRangeMultiplier(float) {}
};
