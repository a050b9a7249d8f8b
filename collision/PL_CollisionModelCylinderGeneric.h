// What the cylinder and the capsule share: a radius, a half length and a unit axis through the base
// model's centre, with the extents, containment, line and swept-sphere tests the pair tests use.
#pragma once
#include "collision/PL_CollisionModel.h"

class plCollisionModelCylinderGeneric : public plCollisionModel {
 public:
  // The sine and cosine of one segment's angle of the snapshot cylinder.
  struct AngleIncrement {
    float sine;
    float cosine;
  };

  // Centre moved by the matrix, axis turned by it (and divided by a scale other than 1); radius and half
  // length are scaled only when the bounding radius no longer matches the source's.
  void TransformFrom(const mlMatrix3x4& matrix, float scale, const plCollisionModel& source) override;
  // The axis's share of the half length plus the radius across it, on x and y.
  void GetExtents(float& xMin, float& xMax, float& yMin, float& yMax) const override;
  bool IsPointInModel(const mlVector3D& p) const override;
  // The first hit: the nearer cap, else the side; a segment starting inside finds nothing.
  bool TestLine(float& t, mlVector3D& normal, const mlVector3D& p0, const mlVector3D& p1) const override;
  // The fractions where the line through p0 and p1 enters and leaves the solid cylinder (either may lie
  // outside 0 to 1); false when the segment misses it.
  bool TestLine(float& tIn, float& tOut, const mlVector3D& p0, const mlVector3D& p1) const override;
  // The triangles of a 10-segment cylinder that the swept sphere's bounding sphere touches.
  void GetCollisionSnapshotSweptSphere(plCollisionSnapshot& snapshot, const mlVector3D& p0, const mlVector3D& p1,
                                       float radius) const override;
  // After the base model's fields: a version (1), the axis, the radius and the half length. Another version
  // is skipped to the block's end; a radius or half length not above 0, or an axis not finite or zero, is
  // fatal.
  void SerialiseData(pkSerialiser& s) override;

  // Whether a sphere at `centre` overlaps the model (a tolerance of 0.1 % on the limits).
  bool IsSphereInModel(const mlVector3D& centre, float radius) const;
  // The first touch of a sphere moving from `from` to `to`: the line test against the model grown by r.
  bool TestSweptSphere(float& t, mlVector3D& normal, const mlVector3D& from, const mlVector3D& to, float radius) const;
  using plCollisionModel::TestSweptSphere;
  // The rim or cap point reaching furthest against n.
  mlVector3D GetLowestPoint(const mlVector3D& n) const;

  float GetCylinderRadius() const { return m_cylinderRadius; }
  float GetHalfLength() const { return m_halfLength; }
  const mlVector3D& GetAxis() const { return m_axis; }
  // The two ends of the axis segment.
  mlVector3D GetTop() const { return m_centre + m_axis * m_halfLength; }
  mlVector3D GetBottom() const { return m_centre - m_axis * m_halfLength; }

 protected:
  // Radius, half length and axis zero: an owner fills them before use.
  plCollisionModelCylinderGeneric();
  plCollisionModelCylinderGeneric(float radius, float halfLength, const mlVector3D& axis);
  plCollisionModelCylinderGeneric(const plCollisionModelCylinderGeneric&) = default;
  plCollisionModelCylinderGeneric& operator=(const plCollisionModelCylinderGeneric&) = default;

  // Segments of the snapshot cylinder and the turn of one.
  static int s_triangleResolution;
  static const AngleIncrement s_triangleAngleIncrement;

  // Tolerance factor of the containment tests.
  static constexpr float kContainmentTolerance = 1.001f;

  // The snapshot frame: two unit vectors across the axis, u and v = axis x u.
  void GetSnapshotFrame(mlVector3D& u, mlVector3D& v) const;
  // The sphere that filters snapshot triangles: around the middle of the sweep, reaching both ends.
  static void GetFilterSphere(mlVector3D& centre, float& radius, const mlVector3D& p0, const mlVector3D& p1, float r);

  // The bounding radius that fits this class's shape.
  virtual float BoundingRadius() const = 0;

  // The first hit of segment a-b on a cylinder of radius R whose caps lie capHalf from the centre and whose
  // side counts up to sideHalf from it.
  bool FirstHit(float& t, mlVector3D& normal, const mlVector3D& a, const mlVector3D& b, float radius, float capHalf,
                float sideHalf) const;
  // The side of the infinite cylinder of radius R, hits kept within `half` along the axis. A miss of the
  // infinite cylinder itself answers kMissedAll.
  enum SideAnswer { kSideHit, kSideMissed, kMissedAll };
  SideAnswer SideHit(float& t, mlVector3D& normal, const mlVector3D& a, const mlVector3D& b, float radius,
                     float half) const;

  float m_cylinderRadius;
  float m_halfLength;
  mlVector3D m_axis;
};
