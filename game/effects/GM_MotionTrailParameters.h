// The parameter block of a motion-trail effect instance (sword and slap trails), laid out as the slots of
// s_MotionTrailParametersDescription: the position and the trail's centre (each pointing at a vector) and
// the alpha multiplier.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"

class mlVector3D;

struct gmMotionTrailParameters {
  mlVector3D* position = nullptr;
  mlVector3D* centerPosition = nullptr;
  gmParameterSlot alphaMultiplier = gmFloatSlot(1.0f);
};
static_assert(gmBlockMatches<gmMotionTrailParameters>(s_MotionTrailParametersDescription));
