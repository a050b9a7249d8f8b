// Rotations as unit quaternions (w, x, y, z; scalar first): construction about an axis, the product, the
// rotation of vectors, conversion from matrices and directions, spherical interpolation and the look-at
// builders that turn a direction into an orientation (forward is +X, up is +Z).
#pragma once
#include "foundation/maths/ML_Axis.h"
#include "foundation/maths/ML_Vector3D.h"

class mlMatrix3x3;

class alignas(16) mlQuaternion {
 public:
  mlQuaternion() = default;
  constexpr mlQuaternion(float pw, float px, float py, float pz) : w(pw), x(px), y(py), z(pz) {}
  // The turn by `angle` about a principal axis, from the fast sine and cosine of the wrapped half angle.
  mlQuaternion(mlAxis axis, float angle);
  // The turn by `angle` about a unit axis; an angle of exactly 0 gives the identity.
  mlQuaternion(const mlVector3D& axis, float angle);

  void SetRotationAxisAndAngle(const mlVector3D& axis, float angle);

  // Hamilton product: the rotation of a*b applies b first, then a.
  mlQuaternion operator*(const mlQuaternion& b) const;

  float MagnitudeSquared() const { return w * w + x * x + y * y + z * z; }
  float Magnitude() const;
  // Scales by the reciprocal square root of the squared length; no guard for zero.
  void Normalise();

  // v rotated by the quaternion (q v q*).
  mlVector3D TransformVector(const mlVector3D& v) const;
  // The rotated axes.
  mlVector3D TransformVectorX() const;
  mlVector3D TransformVectorY() const;
  mlVector3D TransformVectorZ() const;

  float w;
  float x;
  float y;
  float z;
};

static_assert(sizeof(mlQuaternion) == 16);

inline constexpr mlQuaternion mlQuaternionIdentity(1.0f, 0.0f, 0.0f, 0.0f);

mlQuaternion mlQuaternionFromRotationMatrix(const mlMatrix3x3& m);
// Shortest-arc rotation turning unit vector `from` onto unit vector `to`.
mlQuaternion mlQuaternionFromVectorRotation(const mlVector3D& from, const mlVector3D& to);
// Spherical interpolation from a (t = 0) to b (t = 1) along the shorter arc plus extra half turns; the
// result is renormalised.
mlQuaternion mlQuaternionInterpolate(float t, const mlQuaternion& a, const mlQuaternion& b, int extraHalfTurns);
mlQuaternion mlQuaternionInterpolateFromIdentity(float t, const mlQuaternion& q);
// Heading 0 faces +Y and headings grow clockwise seen from above; positive pitch lifts the nose.
mlQuaternion mlQuaternionFromHeadingPitchBank(float heading, float pitch, float bank);
// d of unit length; the bank turns about the resulting forward axis.
mlQuaternion mlQuaternionFromDirection(const mlVector3D& d, float bank);

// Turns +X toward the horizontal part of d (rotation about Z only).
mlQuaternion mlLookAtConstrainedToZ(const mlVector3D& d);
// Pitch about Y, then heading about Z, turning +X onto the direction of d; never banks.
mlQuaternion mlLookAtConstrainedToYThenZ(const mlVector3D& d);
// Shortest-arc rotation turning +X onto the direction of d.
mlQuaternion mlLookAtUnconstrained(const mlVector3D& d);

namespace mlInternal {

// The three rows of the rotation matrix of q (row-vector convention).
void RotationRows(const mlQuaternion& q, mlVector3D& row0, mlVector3D& row1, mlVector3D& row2);

}  // namespace mlInternal
