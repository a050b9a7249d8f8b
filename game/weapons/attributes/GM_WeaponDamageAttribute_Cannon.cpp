/*
 * Copies the three radii, three damages and self-damage radius from a cannon's damage object.
 * Values are stored as read, with no ordering check and nothing derived; a missing key keeps its
 * field.
 */
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Cannon.h"

#include "game/weapons/attributes/GM_WeaponAttributeReader.h"

void gmWeaponDamageAttribute_Cannon::LoadAttribute(dbObject* object) {
  gmWeaponAttributeReader::ReadFloat(object, "RadiusMin", radiusMin);
  gmWeaponAttributeReader::ReadFloat(object, "RadiusMid", radiusMid);
  gmWeaponAttributeReader::ReadFloat(object, "RadiusMax", radiusMax);
  gmWeaponAttributeReader::ReadFloat(object, "DamageMin", damageMin);
  gmWeaponAttributeReader::ReadFloat(object, "DamageMid", damageMid);
  gmWeaponAttributeReader::ReadFloat(object, "DamageMax", damageMax);
  gmWeaponAttributeReader::ReadFloat(object, "SelfDamageRadius", selfDamageRadius);
}
