/*
 * Fills the flight values of a straight shot from four float keys, the acceleration coming from
 * "StartingAcceleration". The range multiplier is not part of the record and survives a load.
 */
#include "game/weapons/attributes/GM_WeaponLogicAttribute_StraightProjectile.h"

#include "game/weapons/attributes/GM_WeaponAttributeReader.h"

void gmWeaponLogicAttribute_StraightProjectile::LoadAttribute(dbObject* object) {
  gmWeaponAttributeReader::ReadFloat(object, "MaxTravelDistance", maxTravelDistance);
  gmWeaponAttributeReader::ReadFloat(object, "StartingAcceleration", acceleration);
  gmWeaponAttributeReader::ReadFloat(object, "StartingSpeed", startingSpeed);
  gmWeaponAttributeReader::ReadFloat(object, "MaxSpeed", maxSpeed);
}
