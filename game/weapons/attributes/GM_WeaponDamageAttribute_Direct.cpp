/*
 * Fills a flat damage amount from a weapon record; GetDamageValue then returns it unchanged.
 */
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Direct.h"

#include "game/weapons/attributes/GM_WeaponAttributeReader.h"

void gmWeaponDamageAttribute_Direct::LoadAttribute(dbObject* object) {
  gmWeaponAttributeReader::ReadFloat(object, "DamageValue", damageValue);
}
