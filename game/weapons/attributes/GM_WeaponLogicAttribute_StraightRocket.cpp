/*
 * Fills the rocket's flight values from four float keys, the acceleration under plain
 * "Acceleration". A reload does not touch the range multiplier.
 */
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightRocket.h"

#include "game/weapons/attributes/GM_WeaponAttributeReader.h"

void gmWeaponLogicAttribute_StraightRocket::LoadAttribute(dbObject* object) {
  gmWeaponAttributeReader::ReadFloat(object, "MaxTravelDistance", maxTravelDistance);
  gmWeaponAttributeReader::ReadFloat(object, "Acceleration", acceleration);
  gmWeaponAttributeReader::ReadFloat(object, "StartingSpeed", startingSpeed);
  gmWeaponAttributeReader::ReadFloat(object, "MaxSpeed", maxSpeed);
}
