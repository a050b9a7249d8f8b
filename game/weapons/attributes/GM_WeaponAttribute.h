// One weapon type's copy of its tuning record: the inaccuracy, the impact broadcast range, the weapon
// material type (which collision material its projectiles use), and the logic and damage attributes the
// weapon system made for the type. It outlives the database it was read from.
#pragma once
#include "foundation/support/QOR_String.h"

class dbObject;
class gmWeaponDamageAttribute;
class gmWeaponLogicAttribute;

class gmWeaponAttribute {
 public:
  gmWeaponAttribute() = default;
  // Deletes the logic and damage attributes.
  virtual ~gmWeaponAttribute();
  gmWeaponAttribute(const gmWeaponAttribute&) = delete;
  gmWeaponAttribute& operator=(const gmWeaponAttribute&) = delete;

  // "Inaccuracy", "BroadcastRangeImpact" and "WeaponType", each when present; the weapon system reads the
  // "Logic" and "Damage" links itself.
  virtual void LoadAttribute(dbObject* record);
  // The collision material of the weapon material type: "EnemyVitrionWeapon", "EnemyMissileWeapon",
  // "PlayerVitrionWeapon", "PlayerMissileWeapon" for 0 to 3, empty for any other.
  const qorString& GetWeaponMaterialType() const;

  // Owned; null for the types without a manager.
  gmWeaponLogicAttribute* logicAttribute = nullptr;
  // Owned; null for the launcher kinds and the types without a manager.
  gmWeaponDamageAttribute* damageAttribute = nullptr;
  // "Inaccuracy": the scatter of the type's shots
  float inaccuracy = 0.0f;
  // "BroadcastRangeImpact": how far creatures hear a hit; 0 or less for none
  float broadcastRangeImpact = 0.0f;
  // "WeaponType": the weapon material type
  int weaponMaterialType = 0;
};
