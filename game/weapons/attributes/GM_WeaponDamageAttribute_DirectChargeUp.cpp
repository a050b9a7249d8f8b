/*
 * Reads a charged shot's tuning from its record. Of the four values only damageMin feeds
 * GetDamageValue; the other three are just stored for their readers.
 */
#include "game/weapons/attributes/GM_WeaponDamageAttribute_DirectChargeUp.h"

#include "game/weapons/attributes/GM_WeaponAttributeReader.h"

void gmWeaponDamageAttribute_DirectChargeUp::LoadAttribute(dbObject* object) {
  gmWeaponAttributeReader::ReadFloat(object, "DamageMin", damageMin);
  gmWeaponAttributeReader::ReadFloat(object, "DamageRange", damageRange);
  gmWeaponAttributeReader::ReadFloat(object, "ExplosionStartTime", explosionStartTime);
  gmWeaponAttributeReader::ReadFloat(object, "ExplosionRange", explosionRange);
}
