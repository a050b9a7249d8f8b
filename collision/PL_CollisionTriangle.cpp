/*
 * Turns three corners into a one-sided triangle: (0,0,0), (1,0,0), (0,1,0) face (0,0,-1), and
 * swapping two corners flips that.
 */
#include "collision/PL_CollisionTriangle.h"

bool CollisionTriangle::Set(const mlVector3D& a, const mlVector3D& b, const mlVector3D& c) {
  normal = mlVectorCross(c - a, b - a);
  if (normal.MagnitudeSquared() == 0.0f) return false;
  normal.Normalise();
  corner0 = a;
  corner1 = b;
  corner2 = c;
  material = nullptr;
  userData = nullptr;
  return true;
}
