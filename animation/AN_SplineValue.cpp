/*
 * Gives the spline templates one Serialise name for all four value types, each overload forwarding
 * to the scene library's gxSerialise.
 */
#include "animation/AN_SplineValue.h"

#include "graphics/scene/GX_Serialise.h"

namespace anSplineValue {

void Serialise(pkSerialiser& s, float& value) {
  gxSerialise(s, value, nullptr);
}
void Serialise(pkSerialiser& s, mlVector3D& value) {
  gxSerialise(s, value);
}
void Serialise(pkSerialiser& s, mlVector4D& value) {
  gxSerialise(s, value);
}
void Serialise(pkSerialiser& s, anPackedQuaternion& value) {
  gxSerialise(s, value);
}

}  // namespace anSplineValue
