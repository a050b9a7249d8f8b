// A bounded, flat copy of the collision world around one movement: triangles copied in and moving models
// referenced, gathered once and then tested many times. Collectors write triangle records at
// triangles[triangleCount] and raise the count for each one they keep, stopping when the array is full.
#pragma once

class CollisionTriangle;
class plCollisionModel;
class plCollisionMaterial;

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
  // Releases both arrays, whether allocated here or lent: a lender detaches its arrays first by setting
  // null arrays of capacity 0.
  ~plCollisionSnapshot();
  plCollisionSnapshot(const plCollisionSnapshot&) = delete;
  plCollisionSnapshot& operator=(const plCollisionSnapshot&) = delete;

  // Points the snapshot at another array and empties that part.
  void SetTriangleArray(CollisionTriangle* triangles, int capacity);
  void SetModelArray(plCollisionSnapshot_Model* models, int capacity);

  // Both counts 0; the arrays stay.
  void Reset();
  bool IsEmpty() const { return triangleCount == 0 && modelCount == 0; }
  bool IsTriangleArrayFull() const { return triangleCount >= triangleCapacity; }

  // Appends a model record; false, and nothing added, when the model array is full.
  bool AddModel(const plCollisionModel* model, const plCollisionMaterial* material, void* userData);

  int triangleCount;
  CollisionTriangle* triangles;
  int triangleCapacity;
  int modelCount;
  int modelCapacity;
  plCollisionSnapshot_Model* models;
};
