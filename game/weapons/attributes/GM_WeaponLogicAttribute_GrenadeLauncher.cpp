/*
 * Adds one key to the artillery loading.
 */
#include "game/weapons/attributes/GM_WeaponLogicAttribute_GrenadeLauncher.h"

#include "game/weapons/attributes/GM_WeaponAttributeReader.h"

void gmWeaponLogicAttribute_GrenadeLauncher::LoadAttribute(dbObject* object) {
  // This override hides the base version, so without the call the artillery keys would stay
  // unread.
  gmWeaponLogicAttributeArtillery::LoadAttribute(object);
  gmWeaponAttributeReader::ReadFloat(object, "ReboundAngle", reboundAngle);
}
