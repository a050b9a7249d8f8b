/*
 * Loads the artillery values through the base class, then one float of its own.
 */
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Mortar.h"

#include "game/weapons/attributes/GM_WeaponAttributeReader.h"

void gmWeaponLogicAttribute_Mortar::LoadAttribute(dbObject* object) {
  gmWeaponLogicAttributeArtillery::LoadAttribute(object);
  gmWeaponAttributeReader::ReadFloat(object, "OtherStuff", otherStuff);
}
