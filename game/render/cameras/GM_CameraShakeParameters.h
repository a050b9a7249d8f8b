// How one kind of camera shake oscillates and dies away: the period of each axis, the decay per update, the
// scale of the offset, two values that take part in matching shakes, and the bound of each amplitude.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

struct gmCameraShakeParameters {
  mlVector3D period;
  float decay;
  float scale;
  float further1;
  float further2;
  float limit;
};

extern const gmCameraShakeParameters gmCameraShakeParameters_HighFrequencyPositionShake;
extern const gmCameraShakeParameters gmCameraShakeParameters_HighFrequencyShake;
extern const gmCameraShakeParameters gmCameraShakeParameters_LowFrequencyShake;
