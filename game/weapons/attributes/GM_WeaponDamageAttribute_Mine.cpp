/*
 * Reads a mine's tuning and works out its damage from the distance between two points.
 */
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Mine.h"

#include "game/weapons/attributes/GM_WeaponAttributeReader.h"

void gmWeaponDamageAttribute_Mine::LoadAttribute(dbObject* object) {
  gmWeaponAttributeReader::ReadFloat(object, "CountDownTime", countDownTime);
  gmWeaponAttributeReader::ReadFloat(object, "RadiusMin", radiusMin);
  gmWeaponAttributeReader::ReadFloat(object, "RadiusMax", radiusMax);
  gmWeaponAttributeReader::ReadFloat(object, "DamageMin", damageMin);
  gmWeaponAttributeReader::ReadFloat(object, "DamageMax", damageMax);
  gmWeaponAttributeReader::ReadFloat(object, "SelfDamageRadius", selfDamageRadius);
  gmWeaponAttributeReader::ReadFloat(object, "TriggerRadius", triggerRadius);
}

float gmWeaponDamageAttribute_Mine::GetDamageValue(mlVector3D first, mlVector3D second, float radius, gmCreatureBase*) {
  // Goes below 0 when the radius exceeds the distance; with radiusMin at 0 or more that still
  // gives the full damage.
  const float d = (first - second).Magnitude() - radius;
  if (d < radiusMin) return damageMax;
  // The divisor is the outer radius, not the width of the band: radii 2 and 10, damages 20 and 100
  // and d = 5 give 20 + 0.5 * 80 = 60.
  if (d < radiusMax) return damageMin + (d / radiusMax) * (damageMax - damageMin);
  return 0.0f;
}
