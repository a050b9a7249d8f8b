/*
 * Copies a weapon record's own tuning values into fields, frees the two attribute objects it owns,
 * and turns the material type number into a collision material name.
 */
#include "game/weapons/attributes/GM_WeaponAttribute.h"

#include "game/weapons/GM_WeaponLogicAttribute.h"
#include "game/weapons/attributes/GM_WeaponAttributeReader.h"
#include "game/weapons/attributes/GM_WeaponDamageAttribute.h"

namespace gmWeaponAttributeImpl {

// Indexed by the weapon material type, so the order must match the numbers stored in the records.
const qorString c_materialNames[] = {"EnemyVitrionWeapon", "EnemyMissileWeapon", "PlayerVitrionWeapon",
                                     "PlayerMissileWeapon"};
const qorString c_noMaterial;

}  // namespace gmWeaponAttributeImpl

gmWeaponAttribute::~gmWeaponAttribute() {
  delete logicAttribute;
  delete damageAttribute;
}

void gmWeaponAttribute::LoadAttribute(dbObject* record) {
  gmWeaponAttributeReader::ReadFloat(record, "Inaccuracy", inaccuracy);
  gmWeaponAttributeReader::ReadFloat(record, "BroadcastRangeImpact", broadcastRangeImpact);
  gmWeaponAttributeReader::ReadEnum(record, "WeaponType", weaponMaterialType);
}

// Returns a reference to a constant with static lifetime, so callers may keep it; the range check
// guards the array index.
const qorString& gmWeaponAttribute::GetWeaponMaterialType() const {
  if (weaponMaterialType < 0 || weaponMaterialType > 3) return gmWeaponAttributeImpl::c_noMaterial;
  return gmWeaponAttributeImpl::c_materialNames[weaponMaterialType];
}
