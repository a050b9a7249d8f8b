// The shape of a collider: a centre and a bounding radius that every model lies within, copied, re-fitted
// to a transform, asked for its extents and tested against points, lines and swept spheres; read from and
// written to the "CollModel" block of scene and game files.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class mlMatrix3x4;
class mlTransform;
class pkSerialiser;
class plCollisionSnapshot;

class plCollisionModel {
 public:
  // The model types that GetType reports (5 belongs to no class).
  enum Type {
    kTypeSphere = 0,
    kTypeMesh = 1,
    kTypeBox = 2,
    kTypeCylinder = 3,
    kTypeBoxAA = 4,
    kTypeCapsule = 6,
    kTypeMeshAxisAligned = 7,
  };

  // Centre zero, radius 0.
  plCollisionModel();
  plCollisionModel(const mlVector3D& centre, float radius);

  virtual ~plCollisionModel();
  virtual void SetRadius(float radius);
  virtual void SetCenter(const mlVector3D& centre);
  // Moves the centre by the transform in place; the bounding radius stays.
  virtual void TransformCoordinates(const mlTransform& transform);
  virtual int GetType() const = 0;
  // A new model of the same class with the same data, owned by the caller.
  virtual plCollisionModel* CreateCopy() const = 0;
  // This model becomes `source` (of the same class) carried by the matrix and scaled by the factor.
  virtual void TransformFrom(const mlMatrix3x4& matrix, float scale, const plCollisionModel& source);
  virtual void Translate(const mlVector3D& offset);
  // The extent on the world x and y axes.
  virtual void GetExtents(float& xMin, float& xMax, float& yMin, float& yMax) const;
  virtual bool IsPointInModel(const mlVector3D& p) const;
  // Whether the line p0-p1 overlaps the model, with the fractions at which it enters and leaves.
  virtual bool TestLine(float& tEnter, float& tExit, const mlVector3D& p0, const mlVector3D& p1) const;
  // The first hit of segment p0-p1, with the outward normal there.
  virtual bool TestLine(float& t, mlVector3D& normal, const mlVector3D& p0, const mlVector3D& p1) const = 0;
  // Adds the model's triangles that a sphere swept from p0 to p1 can touch.
  virtual void GetCollisionSnapshotSweptSphere(plCollisionSnapshot& snapshot, const mlVector3D& p0,
                                               const mlVector3D& p1, float radius) const;
  // The model's own fields of the "CollModel" block.
  virtual void SerialiseData(pkSerialiser& s);

  // Whether a sphere swept from p0 to p1, its radius growing from r0 to r1, comes within the bounding
  // sphere; t is the fraction of the sweep at the closest approach, unclamped (below 0 behind p0, above 1
  // beyond p1), written only on a hit.
  bool TestSweptSphere(float& t, const mlVector3D& p0, const mlVector3D& p1, float r0, float r1) const;
  bool TestSweptSphere(float& t, const mlVector3D& p0, const mlVector3D& p1, float radius) const;

  // The "CollModel" block: version 1 carries the model's data; another version is skipped as a whole and
  // the model keeps its data.
  void Serialise(pkSerialiser& s);

  float GetRadius() const { return m_radius; }
  const mlVector3D& GetCenter() const { return m_centre; }

  // The version this code reads and writes.
  static constexpr int kVersion = 1;

 protected:
  plCollisionModel(const plCollisionModel&) = default;
  plCollisionModel& operator=(const plCollisionModel&) = default;

  // One float of the block data after its formatting text, ended by a line break.
  static void SerialiseItem(pkSerialiser& s, const char* text, float& value);

  float m_radius;
  mlVector3D m_centre;
};
