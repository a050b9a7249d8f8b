// One point of the guerrilla's leaping sequence: where the body goes, how it hangs there and which leap takes
// it there (onto or off a surface on the left or the right of the travel, or a plain leap); and the rotation
// that lays a body on a tree trunk or wall, facing along the surface in the direction of travel.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector3D.h"

class plCollisionResult;

// The rotation whose X axis runs along the surface of normal `normal` in the direction from `a` towards `b`
// (taken horizontally), with its Z axis along the normal.
mlQuaternion HeadingFromAB_CollisionNormal(const mlVector3D& a, const mlVector3D& b, const mlVector3D& normal);

class gmGuerrillaGrabPoint {
 public:
  enum LeapType : int {
    Leap_Plain = 0,
    Leap_OntoLeft = 1,
    Leap_OntoRight = 2,
    Leap_OffLeft = 3,
    Leap_OffRight = 4,
  };

  gmGuerrillaGrabPoint() = default;
  gmGuerrillaGrabPoint(const mlVector3D& position, const mlQuaternion& orientation, int leapType)
      : m_position(position), m_orientation(orientation), m_leapType(leapType) {}
  // A point on a surface, met by a test from `from`: the body lies on it, and leaps onto it on the side of
  // the travel the surface lies on.
  gmGuerrillaGrabPoint(const mlVector3D& from, const plCollisionResult& hit);

  // The leap that leaves the surface a point of this type was reached by (a plain leap after a plain one).
  static int LandingLeapType(int previous);

  mlVector3D m_position = mlVector3DZero;
  mlQuaternion m_orientation = mlQuaternionIdentity;
  int m_leapType = Leap_Plain;
};
