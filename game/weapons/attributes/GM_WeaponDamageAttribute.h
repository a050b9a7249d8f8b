// How much damage one hit of a weapon type deals, and the radii the area damage, the impacts and the AI
// need. Each kind reads its keys once from the damage object the weapon record (or a launcher's "Damage1" or
// "Damage2") links to, and is only read after that.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class dbObject;
class gmCreatureBase;

class gmWeaponDamageAttribute {
 public:
  gmWeaponDamageAttribute() = default;
  virtual ~gmWeaponDamageAttribute() = default;
  gmWeaponDamageAttribute(const gmWeaponDamageAttribute&) = delete;
  gmWeaponDamageAttribute& operator=(const gmWeaponDamageAttribute&) = delete;

  // The damage of one application; what the positions and the radius mean depends on the kind.
  virtual float GetDamageValue(mlVector3D first, mlVector3D second, float radius, gmCreatureBase* creature) = 0;
  // Reads each key of the kind the object (or its type chain) has; a missing key keeps the field.
  virtual void LoadAttribute(dbObject*) {}
  virtual void SaveAttribute() {}
  virtual float GetSelfDamageRadius() const { return 0.0f; }
  virtual float GetExplosionRadius() const { return 0.0f; }
};
