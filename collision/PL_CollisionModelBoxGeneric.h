// What the axis-aligned and the oriented box share: half-sizes along the box's own axes and their
// reciprocals, the corner, face, triangle and edge tables, line tests, snapshot triangles and re-fitting.
#pragma once
#include "collision/PL_CollisionModel.h"
#include "collision/PL_CollisionPlane.h"

class mlMatrix3x3;

class plCollisionModelBoxGeneric : public plCollisionModel {
 public:
  void SetRadius(float radius) override;
  // The box grows to the axis-aligned box around itself carried by the transform; axes stay.
  void TransformCoordinates(const mlTransform& transform) override;
  void TransformFrom(const mlMatrix3x4& matrix, float scale, const plCollisionModel& source) override;
  bool IsPointInModel(const mlVector3D& p) const override;
  bool TestLine(float& tEnter, float& tExit, const mlVector3D& p0, const mlVector3D& p1) const override;
  bool TestLine(float& t, mlVector3D& normal, const mlVector3D& p0, const mlVector3D& p1) const override;
  void GetCollisionSnapshotSweptSphere(plCollisionSnapshot& snapshot, const mlVector3D& p0, const mlVector3D& p1,
                                       float radius) const override;
  // The base data, then "radii: (" and the radii; after reading, the box is rebuilt from its corners.
  void SerialiseData(pkSerialiser& s) override;

  virtual int GetPointCount() const;
  virtual const mlVector3D& GetAxisI() const = 0;
  virtual const mlVector3D& GetAxisJ() const = 0;
  virtual const mlVector3D& GetAxisK() const = 0;
  // Rows I, J and K.
  virtual const mlMatrix3x3& GetAxes() const = 0;
  // The other box in this box's unit-cube coordinates: rows 0-2 its scaled axes, row 3 its centre.
  virtual void GetCacheMatrix(mlMatrix3x4& out, const plCollisionModelBoxGeneric& other) const;
  // True when the whole box lies strictly on the side the plane's normal points to.
  virtual bool IsAbovePlane(const plCollisionPlane& plane) const;
  // p - centre and a direction along I, J and K.
  virtual mlVector3D GetPointLocal(const mlVector3D& p) const = 0;
  virtual mlVector3D GetVectorLocal(const mlVector3D& v) const = 0;
  // v.x I + v.y J + v.z K.
  virtual mlVector3D TransformVector(const mlVector3D& v) const = 0;

  // Radii, their reciprocals and the bounding radius |r|.
  void SetRadii(const mlVector3D& radii);
  const mlVector3D& GetRadii() const { return m_radii; }
  const mlVector3D& GetooRadii() const { return m_ooRadii; }
  // Corner i (s_localPointArray order) and the outward plane of face i (s_localNormalArray order).
  mlVector3D GetPoint(int i) const;
  plCollisionPlane GetPlane(int i) const;
  // The box between the two corners; each class resets its own orientation.
  virtual void RebuildData(const mlVector3D& min, const mlVector3D& max);

  static constexpr int kPointCount = 8;
  static constexpr int kFaceCount = 6;
  static constexpr int kTriangleCount = 12;
  static constexpr int kEdgeCount = 12;
  // Unit-box corners: bit 0 of the index selects -x, bit 1 -y, bit 2 -z.
  static const mlVector3D s_localPointArray[kPointCount];
  // Face normals +x, +y, +z, -x, -y, -z.
  static const mlVector3D s_localNormalArray[kFaceCount];
  // Three corner indices per triangle; triangle k lies on face k / 2.
  static const int s_triangleIndexList[kTriangleCount][3];
  // Edge i runs from corner A[i] to corner B[i].
  static const int s_edgePointIndexArrayA[kEdgeCount];
  static const int s_edgePointIndexArrayB[kEdgeCount];

 protected:
  // Radii (1, 1, 1) around the origin.
  plCollisionModelBoxGeneric();
  plCollisionModelBoxGeneric(const plCollisionModelBoxGeneric&) = default;
  plCollisionModelBoxGeneric& operator=(const plCollisionModelBoxGeneric&) = default;

  mlVector3D m_radii;
  mlVector3D m_ooRadii;

 private:
  // How far p0 (a) and p1 (b) lie outside each face plane, faces in s_localNormalArray order; false when
  // both lie outside one face.
  bool FaceDistances(float (&a)[kFaceCount], float (&b)[kFaceCount], const mlVector3D& p0, const mlVector3D& p1) const;
};
