/*
 * Reads the seven float values of the record and then squares the proximity range in place.
 */
#include "game/weapons/attributes/GM_WeaponLogicAttribute_TwistRocket.h"

#include "game/weapons/attributes/GM_WeaponAttributeReader.h"

// Meant to run once per instance, since the squaring works on whatever the member holds: a record
// value of 15 becomes 225, but loading again without the key would make that 50625.
void gmWeaponLogicAttribute_TwistRocket::LoadAttribute(dbObject* object) {
  gmWeaponAttributeReader::ReadFloat(object, "StartingSpeed", startingSpeed);
  gmWeaponAttributeReader::ReadFloat(object, "MaxTravelDistance", maxTravelDistance);
  gmWeaponAttributeReader::ReadFloat(object, "Acceleration1", acceleration1);
  gmWeaponAttributeReader::ReadFloat(object, "Acceleration2", acceleration2);
  gmWeaponAttributeReader::ReadFloat(object, "ReboundAcceleration", reboundAcceleration);
  gmWeaponAttributeReader::ReadFloat(object, "ProximityRange", proximityRange);
  gmWeaponAttributeReader::ReadFloat(object, "MaxSpeed", maxSpeed);
  // Held squared, read or not: without the key the default 100 becomes 10000.
  proximityRange *= proximityRange;
}
