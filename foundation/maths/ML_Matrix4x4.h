// A full 4x4 matrix of four-float rows (projections, curve coefficients), in the same row-vector convention
// as the affine matrices.
#pragma once
#include "foundation/maths/ML_Vector4D.h"

class mlMatrix3x4;

class mlMatrix4x4 {
 public:
  mlMatrix4x4() = default;
  constexpr mlMatrix4x4(const mlVector4D& r0, const mlVector4D& r1, const mlVector4D& r2, const mlVector4D& r3)
      : row0(r0), row1(r1), row2(r2), row3(r3) {}
  // Rows 0-2 with fourth element 0, row 3 = the translation with fourth element 1.
  mlMatrix4x4(const mlMatrix3x4& m);

  // v.x*row0 + v.y*row1 + v.z*row2 + v.w*row3.
  mlVector4D TransformVector(const mlVector4D& v) const;

  mlVector4D row0;
  mlVector4D row1;
  mlVector4D row2;
  mlVector4D row3;
};

static_assert(sizeof(mlMatrix4x4) == 64);

// b then a: row i of out = sum over k of b[i][k]*a.row k; out may be a or b.
void mlMatrixMultiply(mlMatrix4x4& out, const mlMatrix4x4& a, const mlMatrix4x4& b);

inline constexpr mlMatrix4x4 mlMatrix4x4Identity(mlVector4D(1.0f, 0.0f, 0.0f, 0.0f), mlVector4D(0.0f, 1.0f, 0.0f, 0.0f),
                                                 mlVector4D(0.0f, 0.0f, 1.0f, 0.0f),
                                                 mlVector4D(0.0f, 0.0f, 0.0f, 1.0f));
