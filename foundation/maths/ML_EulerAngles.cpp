/*
 * Converts between Euler angles, quaternions and directions, reading angles back from the rows of
 * a rotation matrix.
 */
#include "foundation/maths/ML_EulerAngles.h"

#include "foundation/maths/ML_Matrix3x3.h"
#include "foundation/maths/ML_Scalar.h"

namespace {

// |cos(y)| at or below this is gimbal lock: X and Z turn about the same axis.
constexpr float kEulerGimbalLockCosine = 0.0005f;

}  // namespace

mlQuaternion mlQuaternionFromEulerAngles(const mlEulerAngles& e) {
  return mlQuaternion(mlAxis::Z, e.z) * mlQuaternion(mlAxis::Y, e.y) * mlQuaternion(mlAxis::X, e.x);
}

mlEulerAngles mlEulerAnglesFromQuaternion(const mlQuaternion& q) {
  mlMatrix3x3 m;
  m.SetRotation(q);
  const float y = -mlArcSinFast(m.row0.z);
  if (mlFabs(mlCosFast(mlAngleNormalise(y))) <= kEulerGimbalLockCosine) {
    // Here the terms the other branch gives to atan2 are all close to zero and their ratios
    // meaningless. With x taken as 0, row1 is (-sin z, cos z, 0), which still yields z.
    return mlEulerAngles(0.0f, y, std::atan2(-m.row1.x, m.row1.y));
  }
  return mlEulerAngles(std::atan2(m.row1.z, m.row2.z), y, std::atan2(m.row0.y, m.row0.x));
}

mlEulerAngles mlEulerAnglesFromDirection(const mlVector3D& d) {
  return mlEulerAngles(0.0f, -mlArcSinFast(d.z), std::atan2(d.y, d.x));
}
