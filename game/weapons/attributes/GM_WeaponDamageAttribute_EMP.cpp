/*
 * Reads an EMP blast's tuning and turns the distance between two points into damage.
 */
#include "game/weapons/attributes/GM_WeaponDamageAttribute_EMP.h"

#include "game/weapons/attributes/GM_WeaponAttributeReader.h"

void gmWeaponDamageAttribute_EMP::LoadAttribute(dbObject* object) {
  gmWeaponAttributeReader::ReadFloat(object, "TimeDuration", timeDuration);
  gmWeaponAttributeReader::ReadFloat(object, "StartRadius", startRadius);
  gmWeaponAttributeReader::ReadFloat(object, "EndRadius", endRadius);
  // Tests only a value just read, so the default of 24 does not come into it.
  if (gmWeaponAttributeReader::ReadLong(object, "MaxHitCreature", maxHitCreature) && maxHitCreature < 0)
    gmWeaponAttributeReader::BadKey("MaxHitCreature", "below 0");
  gmWeaponAttributeReader::ReadFloat(object, "MinDamage", minDamage);
  gmWeaponAttributeReader::ReadFloat(object, "MaxDamage", maxDamage);
  gmWeaponAttributeReader::ReadFloat(object, "FreezeChargingTime", freezeChargingTime);
}

float gmWeaponDamageAttribute_EMP::GetDamageValue(mlVector3D first, mlVector3D second, float, gmCreatureBase*) {
  const float d = (first - second).Magnitude();
  // With an end radius of 60 and damages 10 and 40, a distance of 30 gives 10 + 0.5 * 30 = 25. An
  // end radius of 0 fails the test above, so nothing is divided by 0.
  if (d < endRadius) return minDamage + (d / endRadius) * (maxDamage - minDamage);
  return 0.0f;
}
