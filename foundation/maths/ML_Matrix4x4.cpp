/*
 * Widens an affine matrix to four columns and multiplies row vectors four lanes at a time: each
 * component of the vector is splatted and scales one whole row, and the scaled rows are summed.
 * The matrix product applies that same step to each row of b. Transforming by the result therefore
 * equals transforming by b and then by a.
 */
#include "foundation/maths/ML_Matrix4x4.h"

#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Simd.h"

mlMatrix4x4::mlMatrix4x4(const mlMatrix3x4& m)
    : row0(m.row0.x, m.row0.y, m.row0.z, 0.0f),
      row1(m.row1.x, m.row1.y, m.row1.z, 0.0f),
      row2(m.row2.x, m.row2.y, m.row2.z, 0.0f),
      row3(m.row3.x, m.row3.y, m.row3.z, 1.0f) {}

mlVector4D mlMatrix4x4::TransformVector(const mlVector4D& v) const {
  using namespace mlSimd;
  const Float4 p = Load(&v);
  mlVector4D result;
  Store(&result, SplatX(p) * Load(&row0) + SplatY(p) * Load(&row1) + SplatZ(p) * Load(&row2) + SplatW(p) * Load(&row3));
  return result;
}

void mlMatrixMultiply(mlMatrix4x4& out, const mlMatrix4x4& a, const mlMatrix4x4& b) {
  using namespace mlSimd;
  // All eight rows are read before the first store; interleaving loads and stores would break
  // calls where out is also a or b.
  const Float4 a0 = Load(&a.row0);
  const Float4 a1 = Load(&a.row1);
  const Float4 a2 = Load(&a.row2);
  const Float4 a3 = Load(&a.row3);
  const Float4 b0 = Load(&b.row0);
  const Float4 b1 = Load(&b.row1);
  const Float4 b2 = Load(&b.row2);
  const Float4 b3 = Load(&b.row3);
  Store(&out.row0, SplatX(b0) * a0 + SplatY(b0) * a1 + SplatZ(b0) * a2 + SplatW(b0) * a3);
  Store(&out.row1, SplatX(b1) * a0 + SplatY(b1) * a1 + SplatZ(b1) * a2 + SplatW(b1) * a3);
  Store(&out.row2, SplatX(b2) * a0 + SplatY(b2) * a1 + SplatZ(b2) * a2 + SplatW(b2) * a3);
  Store(&out.row3, SplatX(b3) * a0 + SplatY(b3) * a1 + SplatZ(b3) * a2 + SplatW(b3) * a3);
}
