// The sphere collision shape (model type 0): the base model's centre and bounding radius are its own.
#pragma once
#include "collision/PL_CollisionModel.h"

class plCollisionModelSphere : public plCollisionModel {
 public:
  // Centre zero, radius 0.
  plCollisionModelSphere() = default;
  plCollisionModelSphere(const mlVector3D& centre, float radius) : plCollisionModel(centre, radius) {}

  // Re-shapes a kept sphere through the virtual setters.
  void Initialise(const mlVector3D& centre, float radius);

  int GetType() const override { return kTypeSphere; }
  plCollisionModel* CreateCopy() const override;
  // Within the radius, with a tolerance of 0.1 % on its square.
  bool IsPointInModel(const mlVector3D& p) const override;
  // The fractions where the line enters and leaves the sphere, written whenever the line meets it; true
  // unless both lie behind p0 or the entry lies beyond p1.
  bool TestLine(float& tIn, float& tOut, const mlVector3D& p0, const mlVector3D& p1) const override;
  // The entry fraction of the segment (negative when p0 lies inside) and the unit normal there.
  bool TestLine(float& t, mlVector3D& normal, const mlVector3D& p0, const mlVector3D& p1) const override;
  // The triangles of a 60-triangle sphere that the swept sphere's bounding sphere touches.
  void GetCollisionSnapshotSweptSphere(plCollisionSnapshot& snapshot, const mlVector3D& p0, const mlVector3D& p1,
                                       float radius) const override;

  // The unit mesh, built by the first snapshot request (main thread only).
  static int s_triangleHorizontalResolution;
  static int s_triangleVerticalResolution;
  static int s_triangleCount;
  static mlVector3D s_triangleVertexArray[720];

 private:
  static void BuildTriangleArray();
};
