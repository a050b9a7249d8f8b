/*
 * Copies up to three blow damages from a melee record; a key the record lacks leaves its entry
 * unchanged, 0 on a fresh object.
 */
#include "game/weapons/attributes/GM_MeleeAttribute.h"

#include "game/weapons/attributes/GM_WeaponAttributeReader.h"

void gmMeleeAttribute::LoadAttribute(dbObject* record) {
  gmWeaponAttributeReader::ReadFloat(record, "AttackDamage1", attackDamage[0]);
  gmWeaponAttributeReader::ReadFloat(record, "AttackDamage2", attackDamage[1]);
  gmWeaponAttributeReader::ReadFloat(record, "AttackDamage3", attackDamage[2]);
}
