/*
 * Reads a homing missile's flight tuning; the three turn values are in degrees in the record and
 * in radians once loaded.
 */
#include "game/weapons/attributes/GM_WeaponLogicAttribute_HomingMissile.h"

#include "game/weapons/attributes/GM_WeaponAttributeReader.h"

#include <numbers>

namespace gmWeaponLogicAttribute_HomingMissileImpl {

// Worked out in double and narrowed to float once.
constexpr float c_radiansPerDegree = static_cast<float>(std::numbers::pi / 180.0);

}  // namespace gmWeaponLogicAttribute_HomingMissileImpl

void gmWeaponLogicAttribute_HomingMissile::LoadAttribute(dbObject* object) {
  using gmWeaponLogicAttribute_HomingMissileImpl::c_radiansPerDegree;
  gmWeaponAttributeReader::ReadFloat(object, "MaxTravelDistance", maxTravelDistance);
  gmWeaponAttributeReader::ReadFloat(object, "Acceleration", acceleration);
  gmWeaponAttributeReader::ReadFloat(object, "Deceleration", deceleration);
  gmWeaponAttributeReader::ReadFloat(object, "StartingSpeed", startingSpeed);
  gmWeaponAttributeReader::ReadFloat(object, "MaxSpeed", maxSpeed);
  // Converts only when a value was read, so a default is not scaled and must already be in
  // radians. A record value of 90 becomes about 1.571.
  if (gmWeaponAttributeReader::ReadFloat(object, "TurnDegree", turnDegree)) turnDegree *= c_radiansPerDegree;
  if (gmWeaponAttributeReader::ReadFloat(object, "HiTurnDegree", hiTurnDegree)) hiTurnDegree *= c_radiansPerDegree;
  if (gmWeaponAttributeReader::ReadFloat(object, "LoTurnDegree", loTurnDegree)) loTurnDegree *= c_radiansPerDegree;
  gmWeaponAttributeReader::ReadFloat(object, "TgtLckRngScale", tgtLckRngScale);
}
