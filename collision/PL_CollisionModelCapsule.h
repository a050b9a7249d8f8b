// A cylinder with a hemisphere of its radius on each end (model type 6); the half length is that of the
// segment between the two end-sphere centres.
#pragma once
#include "collision/PL_CollisionModelCylinderGeneric.h"

class plCollisionModelCapsule : public plCollisionModelCylinderGeneric {
 public:
  plCollisionModelCapsule() = default;
  // Half length length / 2, axis (0, 0, 1), centre zero, bounding radius h + R.
  plCollisionModelCapsule(float length, float radius);

  int GetType() const override { return kTypeCapsule; }
  plCollisionModel* CreateCopy() const override;
  bool IsPointInModel(const mlVector3D& p) const override;
  // The side, then the end sphere at the top, then the one at the bottom: the first that answers wins.
  bool TestLine(float& t, mlVector3D& normal, const mlVector3D& p0, const mlVector3D& p1) const override;
  // The body's interval widened to hold both end spheres' crossings.
  bool TestLine(float& tIn, float& tOut, const mlVector3D& p0, const mlVector3D& p1) const override;
  // The triangles of a 160-triangle capsule that the swept sphere's bounding sphere touches.
  void GetCollisionSnapshotSweptSphere(plCollisionSnapshot& snapshot, const mlVector3D& p0, const mlVector3D& p1,
                                       float radius) const override;

  bool IsSphereInModel(const mlVector3D& centre, float radius) const;
  // Fails at once for a sphere that does not move.
  bool TestSweptSphere(float& t, mlVector3D& normal, const mlVector3D& from, const mlVector3D& to, float radius) const;
  using plCollisionModel::TestSweptSphere;

  // The unit mesh (radius 1, end-sphere centres at z = +1 and -1), built by the first snapshot request
  // (main thread only).
  static int s_triangleHorizontalResolution;
  static int s_triangleVerticalResolution;
  static int s_triangleCount;
  static mlVector3D s_triangleVertexArray[720];

 protected:
  float BoundingRadius() const override;

 private:
  static void BuildTriangleArray();
  // The first hit on the capsule with its radius replaced by `radius` (grown for a swept sphere).
  bool FirstHitCapsule(float& t, mlVector3D& normal, const mlVector3D& a, const mlVector3D& b, float radius) const;
};
