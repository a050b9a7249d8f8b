// The sphere collision shape (model type 0): the base model's centre and bounding radius are its own.
#pragma once
#include "collision/PL_CollisionModel.h"

class plCollisionModelSphere : public plCollisionModel {
 public:
  // Centre zero, radius 0.
  plCollisionModelSphere() = default;
  plCollisionModelSphere(const mlVector3D& centre, float radius) : plCollisionModel(centre, radius) {}

  int GetType() const override { return kTypeSphere; }
  plCollisionModel* CreateCopy() const override;
  // The entry fraction of the segment (negative when p0 lies inside) and the unit normal there.
  bool TestLine(float& t, mlVector3D& normal, const mlVector3D& p0, const mlVector3D& p1) const override;
  using plCollisionModel::TestLine;
};
