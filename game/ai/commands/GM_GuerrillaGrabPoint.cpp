/*
 * Turns a surface hit into a pose on that surface and a leap type. The pose is built first,
 * because the side test then uses its Y axis.
 */
#include "game/ai/commands/GM_GuerrillaGrabPoint.h"

#include "collision/PL_CollisionResult.h"

#include <cmath>

mlQuaternion HeadingFromAB_CollisionNormal(const mlVector3D& a, const mlVector3D& b, const mlVector3D& normal) {
  mlVector3D n(normal.x, normal.y, 0.0f);
  n.NormaliseSafe();
  mlVector3D tangent = mlVectorCross(mlVectorZ, n);
  if ((b - a) * tangent < 0.0f) tangent = tangent * -1.0f;
  const mlQuaternion heading(mlAxis::Z, std::atan2(tangent.y, tangent.x));
  mlVector3D up = normal;
  if (!up.NormaliseSafe()) up = mlVectorZ;
  // The yaw acts first, then the tilt from Z to the normal. That tilt turns about the tangent
  // itself, so the X axis stays along it.
  return mlQuaternionFromVectorRotation(mlVectorZ, up) * heading;
}

gmGuerrillaGrabPoint::gmGuerrillaGrabPoint(const mlVector3D& from, const plCollisionResult& hit)
    : m_position(hit.point), m_orientation(HeadingFromAB_CollisionNormal(from, hit.point, hit.normal)) {
  const mlVector3D left = m_orientation.TransformVectorY();
  m_leapType = (hit.point - from) * left > 0.0f ? Leap_OntoLeft : Leap_OntoRight;
}

// Onto and off pair up by side in both directions, so applying it twice gives the type back.
int gmGuerrillaGrabPoint::LandingLeapType(int previous) {
  switch (previous) {
    case Leap_OntoLeft:
      return Leap_OffLeft;
    case Leap_OntoRight:
      return Leap_OffRight;
    case Leap_OffLeft:
      return Leap_OntoLeft;
    case Leap_OffRight:
      return Leap_OntoRight;
    default:
      return Leap_Plain;
  }
}
