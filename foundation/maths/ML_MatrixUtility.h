// Matrix builders that do not belong to one matrix type.
#pragma once
#include "foundation/maths/ML_Matrix3x3.h"

class mlMatrixUtility {
 public:
  // The rotation that turns unit vector `from` onto unit vector `to` (from * out = to); the identity when
  // they are parallel or opposite.
  static void MatrixFromVectorRotation(mlMatrix3x3& out, const mlVector3D& from, const mlVector3D& to);
};
