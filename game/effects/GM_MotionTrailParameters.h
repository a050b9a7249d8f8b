// The parameter block of a motion-trail effect instance (sword and slap trails), laid out as the slots of
// s_MotionTrailParametersDescription: the trail's two end points (each pointing at a vector) and the alpha
// multiplier, its intensity from 0 to 1.
#pragma once
#include "game/effects/parameters/GM_EffectParameterDescriptions.h"

class mlVector3D;

struct gmMotionTrailParameters {
  // What a pooled instance node needs of the block: its description and its two point stores.
  static constexpr const gmParameterDescription* c_description = s_MotionTrailParametersDescription;
  static constexpr int c_pointCount = 2;
  static void Bind(gmMotionTrailParameters& block, mlVector3D* points) {
    block.position = &points[0];
    block.centerPosition = &points[1];
  }

  mlVector3D* position = nullptr;
  mlVector3D* centerPosition = nullptr;
  gmParameterSlot alphaMultiplier = gmFloatSlot(1.0f);
};
static_assert(gmBlockMatches<gmMotionTrailParameters>(s_MotionTrailParametersDescription));
