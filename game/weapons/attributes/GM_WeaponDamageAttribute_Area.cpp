/*
 * Works out area damage from the distance between two points less a radius, and loads the numbers
 * it needs. The falloff and the min/max reading are static, so another damage kind can use them
 * with its own fields.
 */
#include "game/weapons/attributes/GM_WeaponDamageAttribute_Area.h"

#include "game/weapons/attributes/GM_WeaponAttributeReader.h"

// With min 10, span 15 and range 10, d = 5 gives t = 0.5 and 10 + 15 * 0.25 = 13.75; d = 10 gives
// 10, and anything further 0. The division is reached only when 0 < d <= range, so a zero range
// never divides.
float gmWeaponDamageAttribute_Area::Falloff(float d, float min, float span, float range) {
  if (d <= 0.0f) return min + span;
  if (d <= range) {
    const float t = (range - d) / range;
    return min + span * t * t;
  }
  return 0.0f;
}

void gmWeaponDamageAttribute_Area::ReadSpan(dbObject* object, const char* minKey, const char* maxKey, float& min,
                                            float& span) {
  gmWeaponAttributeReader::ReadFloat(object, minKey, min);
  // Must follow the min read, so that a missing max gives span 0 whatever the span held before.
  float max = min;
  gmWeaponAttributeReader::ReadFloat(object, maxKey, max);
  span = max - min;
}

float gmWeaponDamageAttribute_Area::GetDamageValue(mlVector3D first, mlVector3D second, float radius, gmCreatureBase*) {
  return Falloff((second - first).Magnitude() - radius, damageValueMin, damageSpan, damageRange);
}

void gmWeaponDamageAttribute_Area::LoadAttribute(dbObject* object) {
  ReadSpan(object, "DamageValueMin", "DamageValueMax", damageValueMin, damageSpan);
  gmWeaponAttributeReader::ReadFloat(object, "DamageRange", damageRange);
  gmWeaponAttributeReader::ReadFloat(object, "DamageSelfRange", damageSelfRange);
}
