// A box whose axes are the world axes (model type 4): it stays axis-aligned whatever rotation carries it.
#pragma once
#include "collision/PL_CollisionModelBoxGeneric.h"

class plCollisionModelBoxAA : public plCollisionModelBoxGeneric {
 public:
  // From the corners (-1, -1, -1) and (+1, +1, +1).
  plCollisionModelBoxAA();

  int GetType() const override { return kTypeBoxAA; }
  plCollisionModel* CreateCopy() const override;
  void GetExtents(float& xMin, float& xMax, float& yMin, float& yMax) const override;

  const mlVector3D& GetAxisI() const override;
  const mlVector3D& GetAxisJ() const override;
  const mlVector3D& GetAxisK() const override;
  const mlMatrix3x3& GetAxes() const override;
  mlVector3D GetPointLocal(const mlVector3D& p) const override;
  mlVector3D GetVectorLocal(const mlVector3D& v) const override;
  mlVector3D TransformVector(const mlVector3D& v) const override;
};
