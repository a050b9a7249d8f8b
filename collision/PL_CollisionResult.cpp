/*
 * Fills a contact result in three ways: as empty, from the values of a pair test, or from a push
 * vector whose length becomes the depth and whose direction becomes the normal. Each way clears
 * the material and user data, so a caller that knows them sets them afterwards.
 */
#include "collision/PL_CollisionResult.h"

#include <cmath>

void plCollisionResult::Reset() {
  time = kNoContact;
  depth = 0.0f;
  point.SetZero();
  normal.SetZero();
  material = nullptr;
  userData = nullptr;
}

void plCollisionResult::SetContact(float contactTime, float contactDepth, const mlVector3D& contactPoint,
                                   const mlVector3D& contactNormal) {
  time = contactTime;
  depth = contactDepth;
  point = contactPoint;
  normal = contactNormal;
  material = nullptr;
  userData = nullptr;
}

bool BuildResult(plCollisionResult& result, const mlVector3D& point, const mlVector3D& push) {
  const float lengthSquared = push.MagnitudeSquared();
  // Leaving here keeps a zero push out of the division below.
  if (lengthSquared <= 0.0f) return false;
  const float length = std::sqrt(lengthSquared);
  result.time = 0.0f;
  // A push of (0, 3, 4) has squared length 25, giving depth 5 and normal (0, 0.6, 0.8).
  result.depth = length;
  result.normal = push * (1.0f / length);
  result.point = point;
  result.material = nullptr;
  result.userData = nullptr;
  return true;
}
