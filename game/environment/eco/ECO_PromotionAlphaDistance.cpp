/*
 * Holds the global promotion distances and passes them through a serialiser as a versioned block,
 * in the order of the calls.
 */
#include "game/environment/eco/ECO_PromotionAlphaDistance.h"

#include "files/PK_Serialiser.h"
#include "graphics/scene/GX_Serialise.h"

ecoPromotionAlphaDistance g_promotionAlphaDistance;

void ecoPromotionAlphaDistance::Serialise(pkSerialiser& s) {
  s.BeginBlock("ecoPromotionAlphaDistance", nullptr);
  const int version = gxSerialiseVersion(s, c_version, kVersionAtMost);
  gxSerialise(s, instanceNear0, "instanceNear0");
  gxSerialise(s, instanceNear1, "instanceNear1");
  gxSerialise(s, instanceFar1, "instanceFar1");
  gxSerialise(s, instanceFar0, "instanceFar0");
  gxSerialise(s, sprite0, "sprite0");
  gxSerialise(s, sprite1, "sprite1");
  gxSerialise(s, scale, "scale");
  // Reading a version 1 block leaves this field at its earlier value, 0.5 by default.
  if (version >= 2) gxSerialise(s, zoomFactorPower, "zoomFactorPower");
  s.EndBlock(pkSerialiser::c_defaultComment);
}
