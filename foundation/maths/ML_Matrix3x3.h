// A rotation (or rotation and scale) as three rows, the images of the X, Y and Z axes. Vectors are rows:
// v is transformed as v.x*row0 + v.y*row1 + v.z*row2.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class mlQuaternion;

class mlMatrix3x3 {
 public:
  mlMatrix3x3() = default;
  constexpr mlMatrix3x3(const mlVector3D& r0, const mlVector3D& r1, const mlVector3D& r2)
      : row0(r0), row1(r1), row2(r2) {}

  void SetIdentity();
  void SetRotation(const mlQuaternion& q);

  // v.x*row0 + v.y*row1 + v.z*row2.
  mlVector3D Transform(const mlVector3D& v) const;
  // (row0.v, row1.v, row2.v): the inverse rotation when the matrix is orthonormal.
  mlVector3D TransformByTranspose(const mlVector3D& v) const;
  // The matrix whose element [i][j] is this.row i . other.row j.
  mlMatrix3x3 MultiplyByTranspose(const mlMatrix3x3& other) const;

  mlVector3D row0;
  mlVector3D row1;
  mlVector3D row2;
};

// out may be in.
void mlMatrixTranspose(mlMatrix3x3& out, const mlMatrix3x3& in);
// The matrix that applies b first, then a; out may be a or b.
void mlMatrixMultiply(mlMatrix3x3& out, const mlMatrix3x3& a, const mlMatrix3x3& b);

inline constexpr mlMatrix3x3 mlMatrix3x3Identity(mlVectorX, mlVectorY, mlVectorZ);
