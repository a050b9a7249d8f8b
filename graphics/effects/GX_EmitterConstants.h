// Constants and helpers several emitter stages share: the point, buffer and field stages seed the same
// random streams, and most stages register vectors with one value in every component.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

namespace gxxParticleEmitter {

// The two seed vectors of the microprogram's random streams, and the field's further constants.
inline constexpr float kStreamS[4] = {1.5056714f, 1.9873233f, 1.3112310f, 1.5314389f};
inline constexpr float kStreamM[4] = {1.5874147f, 1.0323112f, 1.0832731f, 1.1992160f};
inline constexpr float kFieldConstant1 = 1.1240323f;
inline constexpr float kFieldConstant2 = 1.0932000f;

inline mlVector3D Splat3(float v) {
  return mlVector3D(v, v, v);
}

}  // namespace gxxParticleEmitter
