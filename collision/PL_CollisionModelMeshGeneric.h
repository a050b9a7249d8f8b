// The base of the collision shapes made of triangle strips (model types 1 and 7). Copies share one
// reference-counted strip set; every test maps its query into the model's own frame, clips the strips
// against it into one output array shared by all mesh models, and runs the exact triangle tests on what
// survives. Main thread only, one test at a time.
#pragma once
#include "collision/PL_CollisionModel.h"
#include "collision/PL_CollisionTriangle.h"

#include <vector>

class plCollisionResult;
class plStripArray;

class plCollisionModelMeshGeneric : public plCollisionModel {
 public:
  // Drops the reference to the strip set.
  ~plCollisionModelMeshGeneric() override;

  // Scales only: the scale, the bounding radius and the half extent by the transform's scale.
  void TransformCoordinates(const mlTransform& transform) override;
  // Centre and position moved together.
  void Translate(const mlVector3D& offset) override;
  // The centre plus and minus the half extent.
  void GetExtents(float& xMin, float& xMax, float& yMin, float& yMax) const override;
  // Meshes are hulls: no point is inside.
  bool IsPointInModel(const mlVector3D& p) const override;
  // The nearest front face the segment meets, with its normal in world space.
  bool TestLine(float& t, mlVector3D& normal, const mlVector3D& p0, const mlVector3D& p1) const override;
  using plCollisionModel::TestLine;
  // The model's triangles that may touch the swept sphere, appended in world space.
  void GetCollisionSnapshotSweptSphere(plCollisionSnapshot& snapshot, const mlVector3D& p0, const mlVector3D& p1,
                                       float radius) const override;
  // After the base model's fields: a version (2), the strip count and the strips. Version 1 is fatal,
  // others are skipped with the model's strips kept; strips beyond the block are fatal.
  void SerialiseData(pkSerialiser& s) override;

  // Vertex i of a strip in world space: turned and scaled, then moved by the position.
  virtual mlVector3D GetVertex(int strip, int i) const;
  // Penetrations of a sphere at rest, at most `maximum`; when full, a new one replaces the stored result
  // farthest from the centre.
  virtual void GetIntersectionPoints(plCollisionResult* results, int& count, int maximum, const mlVector3D& centre,
                                     float radius) const;
  // The mesh against another model swept from `start` to `end`; on contact the result's normal points from
  // the other model towards the mesh.
  virtual bool TestModel(plCollisionResult& result, const plCollisionModel& start, const plCollisionModel& end) const;
  // Half extent and position zero, scale 1.
  virtual void Initialise();

  int GetStripCount() const;
  int GetStripLength(int strip) const;
  // Centre, half extent and bounding radius from the vertices.
  void RecalculateBoundingData();

  // Second halves of the tests, over frame-space queries and the output triangles.
  bool GetLineIntersectionInternal(float& t, mlVector3D& normal, const mlVector3D& a, const mlVector3D& b) const;
  static void GetIntersectionPointsInternal(plCollisionResult* results, int& count, int maximum,
                                            const mlVector3D& centre, float radius, const CollisionTriangle* triangles,
                                            int triangleCount);
  static bool TestModelInternal(plCollisionResult& result, const plCollisionModel& start, const plCollisionModel& end,
                                int triangleCount);

  const mlVector3D& GetHalfExtent() const { return m_halfExtent; }
  const mlVector3D& GetPosition() const { return m_position; }
  float GetScale() const { return m_scale; }
  const plStripArray* GetStripArray() const { return m_stripArray; }

  // The clipper's output for every mesh test; it only grows.
  static std::vector<CollisionTriangle> s_outputTriangleArray;

 protected:
  // Refers to the empty strip set.
  plCollisionModelMeshGeneric();
  // Shares the other's strip set.
  plCollisionModelMeshGeneric(const plCollisionModelMeshGeneric& other);
  plCollisionModelMeshGeneric& operator=(const plCollisionModelMeshGeneric&) = delete;

  // The model's turn, applied to a direction, and its inverse: none here.
  virtual mlVector3D Rotate(const mlVector3D& v) const;
  virtual mlVector3D RotateBack(const mlVector3D& v) const;
  // Whether queries are mapped into the frame at all: here only at a scale other than 1.
  virtual bool MapsQueries() const;
  // When a strip does not fit into a snapshot: true to cull and go on, false (here) to pass the strip by.
  virtual bool CullsWhenSnapshotFull() const;

  // Takes a new strip set (reference already counted) in place of the current one.
  void SetStripArray(plStripArray* strips);
  // Raises the output array to this model's triangle count.
  void ReserveOutput() const;

  mlVector3D PointToFrame(const mlVector3D& w) const;
  mlVector3D VectorToFrame(const mlVector3D& v) const;
  float RadiusToFrame(float r) const;
  void TrianglesToWorld(CollisionTriangle* triangles, int count) const;
  // Loads the clipper for the frame-space query and clips every strip into `out`; returns the count.
  int ClipStrips(CollisionTriangle* out, const mlVector3D& direction, const mlVector3D& origin, float radius) const;

  mlVector3D m_halfExtent;
  mlVector3D m_position;
  float m_scale;
  plStripArray* m_stripArray;
};
