/*
 * Gives each query, display and file operation a neutral answer: nothing found, nothing drawn,
 * nothing written. A derived database overrides a query together with the matching support
 * function, because the scene reads the support answers at registration and sends queries only to
 * the lists chosen then. With no support function overridden, a database appears in the full list
 * alone.
 */
#include "collision/PL_CollisionSceneDatabase.h"

// Virtual because the scene deletes databases through a pointer to this base.
plCollisionSceneDatabase::~plCollisionSceneDatabase() = default;

void plCollisionSceneDatabase::TestRay(plCollisionResult&, const mlVector3D&, const mlVector3D&) {}

void plCollisionSceneDatabase::TestCylinder(plCollisionResult&, const mlVector3D&, const mlVector3D&, float) {}

void plCollisionSceneDatabase::GetCollisionSnapshotSweptSphere(plCollisionSnapshot&, const mlVector3D&,
                                                               const mlVector3D&, float) {}

void plCollisionSceneDatabase::GetFirstCollision(plCollisionResult&, const plCollisionModelPath&) {}

void plCollisionSceneDatabase::GetIntersection(plCollisionResult&, const plCollisionModel&) {}

// False makes the scene count this database as having found no ground; the result stays as it was.
bool plCollisionSceneDatabase::GetHeightAboveGround(plHeightMapResult&, const mlVector3D&, void*) {
  return false;
}

void plCollisionSceneDatabase::GetIntersectionPoints(plCollisionResult*, int&, int, const mlVector3D&, float) {}

void* plCollisionSceneDatabase::CreateDisplay() {
  return nullptr;
}

void* plCollisionSceneDatabase::CreateDisplayNormals() {
  return nullptr;
}

void plCollisionSceneDatabase::Render() {}

bool plCollisionSceneDatabase::HasCacheData() {
  return false;
}

bool plCollisionSceneDatabase::HasRayTest() {
  return false;
}

bool plCollisionSceneDatabase::HasCylinderTest() {
  return false;
}

bool plCollisionSceneDatabase::HasCollisionTest() {
  return false;
}

bool plCollisionSceneDatabase::HasIntersectionTest() {
  return false;
}

bool plCollisionSceneDatabase::HasHeightTest() {
  return false;
}

bool plCollisionSceneDatabase::IsMaterialInDatabase(plCollisionMaterial*) const {
  return false;
}

void plCollisionSceneDatabase::Serialise(pkSerialiser&) {}

int plCollisionSceneDatabase::GetMemorySize() {
  return -1;
}
