#include "foundation/maths/ML_MatrixUtility.h"

namespace {

// Below this squared cross product the two directions count as parallel (ten times the smallest normal float).
constexpr float kMatrixUtilityParallelLimit = 1.17549435e-37f;

}  // namespace

void mlMatrixUtility::MatrixFromVectorRotation(mlMatrix3x3& out, const mlVector3D& from, const mlVector3D& to) {
  const mlVector3D c = mlVectorCross(from, to);
  const float cc = c * c;
  if (cc <= kMatrixUtilityParallelLimit) {
    out.SetIdentity();
    return;
  }
  const float e = from * to;
  const float h = (1.0f - e) / cc;
  out.row0.Set(e + h * c.x * c.x, h * c.x * c.y + c.z, h * c.x * c.z - c.y);
  out.row1.Set(h * c.x * c.y - c.z, e + h * c.y * c.y, h * c.y * c.z + c.x);
  out.row2.Set(h * c.x * c.z + c.y, h * c.y * c.z - c.x, e + h * c.z * c.z);
}
