// Area damage with a quadratic falloff: the full damage (min + span) up to the radius, the minimum at the
// damage range, nothing beyond.
#pragma once
#include "game/weapons/attributes/GM_WeaponDamageAttribute.h"

class gmWeaponDamageAttribute_Area : public gmWeaponDamageAttribute {
 public:
  // d = |second - first| - radius: min + span within 0, min + span ((range - d) / range)^2 within the range.
  float GetDamageValue(mlVector3D first, mlVector3D second, float radius, gmCreatureBase* creature) override;
  // "DamageValueMin", the span from "DamageValueMax" (the min when absent), "DamageRange", "DamageSelfRange".
  void LoadAttribute(dbObject* object) override;
  float GetSelfDamageRadius() const override { return damageSelfRange; }
  float GetExplosionRadius() const override { return damageRange; }

  // "DamageValueMin"
  float damageValueMin = 0.0f;
  // "DamageValueMax" less the min, computed when loaded
  float damageSpan = 0.0f;
  // "DamageRange"
  float damageRange = 0.0f;
  // "DamageSelfRange"
  float damageSelfRange = 0.0f;

  // The falloff both area kinds share: the damage at distance d (already less the radius).
  static float Falloff(float d, float min, float span, float range);
  // Reads a min key and its max key into min and span (span = max - min; the min again when no max).
  static void ReadSpan(dbObject* object, const char* minKey, const char* maxKey, float& min, float& span);
};
