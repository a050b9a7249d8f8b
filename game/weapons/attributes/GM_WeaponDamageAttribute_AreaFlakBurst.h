// The flak burst's two damage sets (the burst and its second detonation), each with the area falloff, and
// the multiplier for flying targets (0 by default: air targets take no flak damage unless the record says).
#pragma once
#include "game/weapons/attributes/GM_WeaponDamageAttribute.h"

class gmWeaponDamageAttribute_AreaFlakBurst : public gmWeaponDamageAttribute {
 public:
  // Set 0.
  float GetDamageValue(mlVector3D first, mlVector3D second, float radius, gmCreatureBase* creature) override;
  // Set 0 or 1 (any other index reads set 1); a flying jet sniper, a drop ship or sentry drone, or a boss in
  // its flying state takes the air-target multiplier.
  float GetDamageValueByIndex(int index, mlVector3D first, mlVector3D second, float radius, gmCreatureBase* creature);
  void LoadAttribute(dbObject* object) override;
  float GetSelfDamageRadius() const override { return damageSelfRange; }
  float GetExplosionRadius() const override { return damageRange1; }

  // "DamageValueMin1", "DamageValueMin2"
  float damageValueMin1 = 10.0f;
  float damageValueMin2 = 5.0f;
  // "DamageValueMax1", "DamageValueMax2" less the mins, computed when loaded
  float damageSpan1 = 15.0f;
  float damageSpan2 = 10.0f;
  // "DamageRange1", "DamageRange2"
  float damageRange1 = 10.0f;
  float damageRange2 = 20.0f;
  // "DamageSelfRange"
  float damageSelfRange = 0.0f;
  // "Multiplier": the air targets' share
  float multiplier = 0.0f;
};
