// An affine matrix: three axis rows (rotation and scale) and a translation row, each a 16-byte quadword.
// A point p maps to p.x*row0 + p.y*row1 + p.z*row2 + row3. Products apply their right operand first.
#pragma once
#include "foundation/maths/ML_Matrix3x3.h"
#include "foundation/maths/ML_Vector3D.h"

class mlQuaternion;

class mlMatrix3x4 {
 public:
  mlMatrix3x4() = default;
  constexpr mlMatrix3x4(const mlVector3D& r0, const mlVector3D& r1, const mlVector3D& r2, const mlVector3D& r3)
      : row0(r0), row1(r1), row2(r2), row3(r3) {}
  // Rotation rows from the quaternion, zero translation.
  explicit mlMatrix3x4(const mlQuaternion& q);

  // Identity axes, translation x, y, z set to 0.
  void SetIdentity();
  // Rows 0-2 only.
  void SetRotation(const mlQuaternion& q);
  // Row 3 = v, with 1.0 in its spare lane.
  void SetTranslation(const mlVector3D& v);

  mlVector3D TransformPoint(const mlVector3D& p) const;
  // TransformPoint on each point in turn; out may be in.
  void TransformPoints(mlVector3D* out, const mlVector3D* in, int count) const;
  mlVector3D TransformVector(const mlVector3D& v) const;
  // (row0.v, row1.v, row2.v).
  mlVector3D TransformVectorByTranspose(const mlVector3D& v) const;
  // (row0.d, row1.d, row2.d) with d = p - row3: the inverse of a rigid matrix.
  mlVector3D TransformPointByTranspose(const mlVector3D& p) const;

  mlVector3D row0;
  mlVector3D row1;
  mlVector3D row2;
  mlVector3D row3;
};

static_assert(sizeof(mlMatrix3x4) == 64);

// General inverse by cofactors; no test for a singular matrix.
void mlMatrixInvert(mlMatrix3x4& out, const mlMatrix3x4& in);
// b then a; out may be a or b.
void mlMatrixMultiply(mlMatrix3x4& out, const mlMatrix3x4& a, const mlMatrix3x4& b);
// b then a's axes (a's translation is ignored); out may be b.
void mlMatrixMultiply(mlMatrix3x3& out, const mlMatrix3x4& a, const mlMatrix3x3& b);

inline constexpr mlMatrix3x4 mlMatrix3x4Identity(mlVectorX, mlVectorY, mlVectorZ, mlVector3DZero);
