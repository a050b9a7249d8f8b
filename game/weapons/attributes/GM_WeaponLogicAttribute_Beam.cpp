/*
 * Reads a beam's speed and reach; GetRange scales the reach by a multiplier that loading leaves
 * alone.
 */
#include "game/weapons/attributes/GM_WeaponLogicAttribute_Beam.h"

#include "game/weapons/attributes/GM_WeaponAttributeReader.h"

void gmWeaponLogicAttribute_Beam::LoadAttribute(dbObject* object) {
  gmWeaponAttributeReader::ReadFloat(object, "Speed", speed);
  gmWeaponAttributeReader::ReadFloat(object, "MaxTravelDistance", maxTravelDistance);
}
