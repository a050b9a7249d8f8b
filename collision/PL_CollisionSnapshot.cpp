#include "collision/PL_CollisionSnapshot.h"

#include "collision/PL_CollisionTriangle.h"

plCollisionSnapshot::plCollisionSnapshot()
    : triangleCount(0), triangles(nullptr), triangleCapacity(0), modelCount(0), modelCapacity(0), models(nullptr) {}

plCollisionSnapshot::plCollisionSnapshot(int triangleCapacity, int modelCapacity)
    : triangleCount(0),
      triangles(new CollisionTriangle[triangleCapacity]),
      triangleCapacity(triangleCapacity),
      modelCount(0),
      modelCapacity(modelCapacity),
      models(new plCollisionSnapshot_Model[modelCapacity]) {}

plCollisionSnapshot::~plCollisionSnapshot() {
  delete[] triangles;
  delete[] models;
}

void plCollisionSnapshot::SetTriangleArray(CollisionTriangle* array, int capacity) {
  triangles = array;
  triangleCapacity = capacity;
  triangleCount = 0;
}

void plCollisionSnapshot::SetModelArray(plCollisionSnapshot_Model* array, int capacity) {
  models = array;
  modelCapacity = capacity;
  modelCount = 0;
}

void plCollisionSnapshot::Reset() {
  triangleCount = 0;
  modelCount = 0;
}

bool plCollisionSnapshot::AddModel(const plCollisionModel* model, const plCollisionMaterial* material, void* userData) {
  if (modelCount >= modelCapacity) return false;
  plCollisionSnapshot_Model& record = models[modelCount++];
  record.model = model;
  record.material = material;
  record.userData = userData;
  return true;
}
