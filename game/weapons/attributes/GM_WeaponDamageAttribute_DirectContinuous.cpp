/*
 * Scales a damage rate by the frame's time step, so the total over a second does not hang on the
 * frame rate.
 */
#include "game/weapons/attributes/GM_WeaponDamageAttribute_DirectContinuous.h"

#include "foundation/util/UT_Localisation.h"
#include "game/weapons/attributes/GM_WeaponAttributeReader.h"

void gmWeaponDamageAttribute_DirectContinuous::LoadAttribute(dbObject* object) {
  gmWeaponAttributeReader::ReadFloat(object, "DamagePerSecond", damagePerSecond);
  gmWeaponAttributeReader::ReadFloat(object, "SecondaryPercent", secondaryPercent);
}

float gmWeaponDamageAttribute_DirectContinuous::GetDamageValue(mlVector3D, mlVector3D, float radius, gmCreatureBase*) {
  const float step = utLocalisation::GetTimeStep();
  if (radius == 0.0f) return damagePerSecond * step;
  // secondaryPercent is a fraction: 60 a second, 0.5 and a step of 0.05 give 1.5, against 3 for
  // the primary target.
  return step * (damagePerSecond * secondaryPercent);
}
