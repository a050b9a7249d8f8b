// A solid cylinder of any axis direction (model type 3).
#pragma once
#include "collision/PL_CollisionModelCylinderGeneric.h"

class plCollisionModelCylinder : public plCollisionModelCylinderGeneric {
 public:
  plCollisionModelCylinder() = default;
  // Half length height / 2; bounding radius sqrt(R^2 + h^2).
  plCollisionModelCylinder(float height, float radius, const mlVector3D& axis);

  int GetType() const override { return kTypeCylinder; }
  plCollisionModel* CreateCopy() const override;

 protected:
  float BoundingRadius() const override;
};
