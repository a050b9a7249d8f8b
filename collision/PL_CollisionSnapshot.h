// A bounded, flat copy of the collision world around one movement: triangles copied in and moving models
// referenced, gathered once and then tested many times. Collectors write triangle records at
// triangles[triangleCount] and raise the count for each one they keep, stopping when the array is full.
#pragma once

class CollisionTriangle;
class mlVector3D;
class plCollisionModel;
class plCollisionMaterial;
class plCollisionResult;

// One referenced model of a snapshot, in world space, with what to report on contact.
class plCollisionSnapshot_Model {
 public:
  const plCollisionModel* model;
  const plCollisionMaterial* material;
  void* userData;
};

class plCollisionSnapshot {
 public:
  // Empty, with no arrays.
  plCollisionSnapshot();
  // Allocates both arrays; both counts 0.
  plCollisionSnapshot(int triangleCapacity, int modelCapacity);
  // Releases the arrays it allocated itself; lent arrays stay their lender's.
  ~plCollisionSnapshot();
  plCollisionSnapshot(const plCollisionSnapshot&) = delete;
  plCollisionSnapshot& operator=(const plCollisionSnapshot&) = delete;

  // Points the snapshot at another array (lent: never released here) and empties that part; an array the
  // snapshot allocated itself is released first.
  void SetTriangleArray(CollisionTriangle* triangles, int capacity);
  void SetModelArray(plCollisionSnapshot_Model* models, int capacity);

  // Both counts 0; the arrays stay.
  void Reset();
  bool IsEmpty() const { return triangleCount == 0 && modelCount == 0; }
  bool IsTriangleArrayFull() const { return triangleCount >= triangleCapacity; }

  // Appends a model record; false, and nothing added, when the model array is full.
  bool AddModel(const plCollisionModel* model, const plCollisionMaterial* material, void* userData);
  // Writes the triangle (no material or user data) into the next free record and keeps it when it touches
  // the sphere; false, and nothing written, when the triangle array is full.
  bool AddTriangleNearSphere(const mlVector3D& c0, const mlVector3D& c1, const mlVector3D& c2, const mlVector3D& normal,
                             const mlVector3D& centre, float radius);

  // Appends the other snapshot's triangles and models that touch the sphere, while there is room.
  void SetFromOther(const plCollisionSnapshot& other, const mlVector3D& centre, float radius);
  // Drops the triangles the swept sphere cannot touch; the order of the others changes.
  void RemoveTrianglesOutsideSweptSphere(const mlVector3D& p0, const mlVector3D& p1, float radius);
  // First contact of a sphere moving from p0 to p1; with no movement, the deepest penetration at time 0.
  bool TestSweptSphere(plCollisionResult& result, const mlVector3D& p0, const mlVector3D& p1, float radius) const;
  // As TestSweptSphere, the triangles tested together by the triangle-array routine.
  bool ResolveSphereCollision(plCollisionResult& result, const mlVector3D& p0, const mlVector3D& p1,
                              float radius) const;
  // Nearest front-side hit of the segment; the result is left alone when there is none.
  bool TestLine(plCollisionResult& result, const mlVector3D& p0, const mlVector3D& p1) const;

  int triangleCount;
  CollisionTriangle* triangles;
  int triangleCapacity;
  int modelCount;
  int modelCapacity;
  plCollisionSnapshot_Model* models;

 private:
  // The models against the moving sphere, each a pair test; a contact no later and no shallower at the
  // same time replaces the result.
  void TestModelsSweptSphere(plCollisionResult& result, const mlVector3D& p0, const mlVector3D& p1, float radius) const;

  bool m_ownsTriangles;
  bool m_ownsModels;
};
