/*
 * Reads a flak burst's flight and detonation tuning. rangeMultiplier is not among the keys, so
 * loading a record keeps the multiplier already set for GetRange.
 */
#include "game/weapons/attributes/GM_WeaponLogicAttribute_FlakBurst.h"

#include "game/weapons/attributes/GM_WeaponAttributeReader.h"

void gmWeaponLogicAttribute_FlakBurst::LoadAttribute(dbObject* object) {
  gmWeaponAttributeReader::ReadFloat(object, "StartingSpeed", startingSpeed);
  gmWeaponAttributeReader::ReadFloat(object, "Mass", mass);
  gmWeaponAttributeReader::ReadFloat(object, "SecondDetonationTime", secondDetonationTime);
  gmWeaponAttributeReader::ReadFloat(object, "MaxTravelDistance", maxTravelDistance);
}
