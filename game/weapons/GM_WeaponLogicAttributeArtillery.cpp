/*
 * Fills the lobbing weapons' tuning fields from their record object. The range multiplier is not
 * among the keys, so one already set survives a reload: 3000 at 1.5 still gives a range of 4500.
 */
#include "game/weapons/GM_WeaponLogicAttributeArtillery.h"

#include "game/weapons/attributes/GM_WeaponAttributeReader.h"

void gmWeaponLogicAttributeArtillery::LoadAttribute(dbObject* object) {
  gmWeaponAttributeReader::ReadFloat(object, "ProjectileMass", projectileMass);
  gmWeaponAttributeReader::ReadFloat(object, "StartingSpeed", startingSpeed);
  gmWeaponAttributeReader::ReadFloat(object, "TimeTilDetonation", timeTilDetonation);
  gmWeaponAttributeReader::ReadFloat(object, "DamageRadius", damageRadius);
  gmWeaponAttributeReader::ReadFloat(object, "MaxTravelDistance", maxTravelDistance);
  gmWeaponAttributeReader::ReadEnum(object, "StartDetonationTimer", fuseStartMode);
}
