// One tower of the home world: where it stands, the sphere it is culled by, its model and whether it stands.
#pragma once
#include "foundation/maths/ML_Transform.h"
#include "graphics/scene/GX_BoundingVolume.h"

#include <cstdint>

struct gmFerronisTower {
  enum State : int {
    State_Standing = 0,
    State_Destroyed = 1,
  };

  mlTransform transform;
  // World space.
  gxBoundingVolume boundingSphere = gxSharedBoundingVolumeZero;
  std::uint8_t modelIndex = 0;
  int state = State_Standing;
};
