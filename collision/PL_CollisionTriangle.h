// One triangle of collision geometry as the scene databases, mesh models and snapshots hand it to the
// triangle tests: three corners, the unit normal of its front side, and what to report on contact.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class plCollisionMaterial;

class CollisionTriangle {
 public:
  // Leaves every field unset.
  CollisionTriangle() {}

  const mlVector3D& GetNormal() const { return normal; }
  // The signed height of p above the triangle's plane.
  float GetPlaneDistance(const mlVector3D& p) const { return (p - corner0) * normal; }
  // Corners a, b, c with the normal (c - a) x (b - a) made unit; no material or user data. False, and
  // nothing changed but the normal, when the corners span no area.
  bool Set(const mlVector3D& a, const mlVector3D& b, const mlVector3D& c);

  mlVector3D corner0;
  mlVector3D corner1;
  mlVector3D corner2;
  mlVector3D normal;
  const plCollisionMaterial* material;
  void* userData;
};
