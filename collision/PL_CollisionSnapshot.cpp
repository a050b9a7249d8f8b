/*
 * Holds a small set of triangles and models near a moving object, so that several sphere and line
 * tests can run on it without going back to the scene. The arrays are either allocated here or
 * lent by the caller, and two flags record which. Filling appends up to the capacities, and the
 * tests then go through the held triangles first and let models replace a triangle hit by their
 * time. Reset empties the set between uses.
 */
#include "collision/PL_CollisionSnapshot.h"

#include "collision/PL_CollUtil.h"
#include "collision/PL_CollisionModel.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionTestCase.h"
#include "collision/PL_CollisionTriangle.h"

namespace {

// Added to the depth of a swept contact so that the push clears the triangle.
constexpr float kSweptDepthMargin = 0.01f;

}  // namespace

// Both capacities are 0, so the adding methods return false until arrays are set.
plCollisionSnapshot::plCollisionSnapshot()
    : triangleCount(0),
      triangles(nullptr),
      triangleCapacity(0),
      modelCount(0),
      modelCapacity(0),
      models(nullptr),
      m_ownsTriangles(false),
      m_ownsModels(false) {}

plCollisionSnapshot::plCollisionSnapshot(int triangleCapacity, int modelCapacity)
    : triangleCount(0),
      triangles(new CollisionTriangle[triangleCapacity]),
      triangleCapacity(triangleCapacity),
      modelCount(0),
      modelCapacity(modelCapacity),
      models(new plCollisionSnapshot_Model[modelCapacity]),
      m_ownsTriangles(true),
      m_ownsModels(true) {}

plCollisionSnapshot::~plCollisionSnapshot() {
  if (m_ownsTriangles) delete[] triangles;
  if (m_ownsModels) delete[] models;
}

// The new array remains the caller's to release. Passing the array already held does not delete
// it, but its ownership goes over to the caller. The count returns to 0, so earlier contents are
// no longer seen.
void plCollisionSnapshot::SetTriangleArray(CollisionTriangle* array, int capacity) {
  if (m_ownsTriangles && array != triangles) delete[] triangles;
  m_ownsTriangles = false;
  triangles = array;
  triangleCapacity = capacity;
  triangleCount = 0;
}

void plCollisionSnapshot::SetModelArray(plCollisionSnapshot_Model* array, int capacity) {
  if (m_ownsModels && array != models) delete[] models;
  m_ownsModels = false;
  models = array;
  modelCapacity = capacity;
  modelCount = 0;
}

// Only the counts change; the arrays stay and old records are overwritten by later additions.
void plCollisionSnapshot::Reset() {
  triangleCount = 0;
  modelCount = 0;
}

// Stores the pointers, not copies, so the model and material must live as long as the snapshot is
// used. Returns false when the array is full.
bool plCollisionSnapshot::AddModel(const plCollisionModel* model, const plCollisionMaterial* material, void* userData) {
  if (modelCount >= modelCapacity) return false;
  plCollisionSnapshot_Model& record = models[modelCount++];
  record.model = model;
  record.material = material;
  record.userData = userData;
  return true;
}

// The triangle is written into the first free slot and kept only if the count is then raised. True
// therefore does not mean it was near the sphere; false means there was no room to try it.
bool plCollisionSnapshot::AddTriangleNearSphere(const mlVector3D& c0, const mlVector3D& c1, const mlVector3D& c2,
                                                const mlVector3D& normal, const mlVector3D& centre, float radius) {
  if (triangleCount >= triangleCapacity) return false;
  CollisionTriangle& record = triangles[triangleCount];
  record.corner0 = c0;
  record.corner1 = c1;
  record.corner2 = c2;
  record.normal = normal;
  record.material = nullptr;
  record.userData = nullptr;
  if (plCollUtil_SphereTriangleIntersection(centre, radius, record)) ++triangleCount;
  return true;
}

// Adds to what is held and stops quietly at either capacity; call Reset first for a fresh set.
void plCollisionSnapshot::SetFromOther(const plCollisionSnapshot& other, const mlVector3D& centre, float radius) {
  for (int i = 0; i < other.triangleCount && triangleCount < triangleCapacity; ++i) {
    if (plCollUtil_SphereTriangleIntersection(centre, radius, other.triangles[i])) {
      triangles[triangleCount++] = other.triangles[i];
    }
  }
  for (int i = 0; i < other.modelCount && modelCount < modelCapacity; ++i) {
    const plCollisionSnapshot_Model& record = other.models[i];
    const float reach = radius + record.model->GetRadius();
    // Compares squares to avoid a root: radii 2 and 3 give a reach of 5, so a model is kept when
    // its squared distance is below 25. Spheres that just touch are left out.
    if ((record.model->GetCenter() - centre).MagnitudeSquared() < reach * reach) models[modelCount++] = record;
  }
}

// Fills each gap with the last triangle, so order changes, and the index waits because the moved
// triangle has yet to be tested.
void plCollisionSnapshot::RemoveTrianglesOutsideSweptSphere(const mlVector3D& p0, const mlVector3D& p1, float radius) {
  const mlVector3D d = p1 - p0;
  int i = 0;
  while (i < triangleCount) {
    if (plCollUtil_SweptSphereTriangleIntersection(p0, radius, d, triangles[i])) {
      ++i;
      continue;
    }
    --triangleCount;
    if (i != triangleCount) triangles[i] = triangles[triangleCount];
  }
}

void plCollisionSnapshot::TestModelsSweptSphere(plCollisionResult& result, const mlVector3D& p0, const mlVector3D& p1,
                                                float radius) const {
  if (modelCount == 0) return;
  const plCollisionModelSphere start(p0, radius);
  const plCollisionModelSphere end(p1, radius);
  plCollisionTestCase test;
  for (int i = 0; i < modelCount; ++i) {
    const plCollisionSnapshot_Model& record = models[i];
    int lastOutcode = 0;
    // The model is passed as both its start and its end pose, which makes it stand still while the
    // sphere moves.
    if (!test.Test(&start, &end, record.model, record.model, lastOutcode)) continue;
    const plCollisionResult& found = test.GetResult();
    if (found.time > result.time) continue;
    // At equal times the deeper contact wins: against a time of 0.5 and depth 0.2, a contact at
    // 0.5 with depth 0.3 replaces it and one with 0.1 does not.
    if (found.time == result.time && found.depth < result.depth) continue;
    result.SetContact(found.time, found.depth, found.point, found.normal);
    result.material = record.material;
    result.userData = record.userData;
  }
}

// A sphere at rest has no first contact in time, so the deepest penetration is reported at time 0;
// a moving one takes the contact time from the sweep. Returns true for a time below 1, so a
// contact exactly at the end counts as none.
bool plCollisionSnapshot::TestSweptSphere(plCollisionResult& result, const mlVector3D& p0, const mlVector3D& p1,
                                          float radius) const {
  result.Reset();
  const mlVector3D move = p1 - p0;
  mlVector3D position, normal;
  if (move.MagnitudeSquared() <= 0.0f) {
    float deepest = 0.0f;
    for (int i = 0; i < triangleCount; ++i) {
      float penetration = radius;
      if (!plCollUtil_SphereTrianglePenetration(penetration, position, normal, p0, radius, triangles[i])) continue;
      // Needs more than the deepest so far, so ties keep the earlier triangle and a depth of 0 is
      // not reported.
      if (penetration <= deepest) continue;
      deepest = penetration;
      result.SetContact(0.0f, penetration, position, normal);
      result.material = triangles[i].material;
      result.userData = triangles[i].userData;
    }
  } else {
    // Handed to every triangle in turn, so that a contact found narrows the limit for those after
    // it.
    float fraction = 1.0f;
    for (int i = 0; i < triangleCount; ++i) {
      if (!plCollUtil_SphereTriangleCollision(fraction, position, normal, p0, radius, move, triangles[i])) continue;
      // Depth is measured at the end of the move, along the contact normal. For a floor at 0, an
      // end centre at -1 and radius 0.5 it is 1 + 0.5 + 0.01 = 1.51; pushed up by that, the sphere
      // rests at 0.51, just clear.
      result.SetContact(fraction, (position - p1) * normal + radius + kSweptDepthMargin, position, normal);
      result.material = triangles[i].material;
      result.userData = triangles[i].userData;
    }
  }
  TestModelsSweptSphere(result, p0, p1, radius);
  return result.time < 1.0f;
}

// Unlike TestSweptSphere, this gives the whole triangle array to one routine and has no separate
// case for a sphere at rest.
bool plCollisionSnapshot::ResolveSphereCollision(plCollisionResult& result, const mlVector3D& p0, const mlVector3D& p1,
                                                 float radius) const {
  result.Reset();
  if (triangleCount > 0) {
    const plCollisionModelSphere start(p0, radius);
    const plCollisionModelSphere end(p1, radius);
    plCollUtil_SphereTriangleArrayCollision(result, start, end, triangles, triangleCount);
  }
  TestModelsSweptSphere(result, p0, p1, radius);
  return result.time < 1.0f;
}

// Does not reset the result, which is left untouched when nothing is hit.
bool plCollisionSnapshot::TestLine(plCollisionResult& result, const mlVector3D& p0, const mlVector3D& p1) const {
  float t = plCollisionResult::kNoContact;
  const mlVector3D d = p1 - p0;
  const CollisionTriangle* nearestTriangle = nullptr;
  for (int i = 0; i < triangleCount; ++i) {
    if (plCollUtil_TestTriangleLine(triangles[i], p0, d, t)) nearestTriangle = &triangles[i];
  }
  const plCollisionSnapshot_Model* nearestModel = nullptr;
  mlVector3D modelNormal;
  for (int i = 0; i < modelCount; ++i) {
    float modelT = plCollisionResult::kNoContact;
    mlVector3D normal;
    // A model must be strictly nearer than the best hit so far, so a tie stays with the triangle.
    // That is why a model found here can be reported below without looking at the triangle again.
    if (!models[i].model->TestLine(modelT, normal, p0, p1) || !(modelT < t)) continue;
    t = modelT;
    nearestModel = &models[i];
    modelNormal = normal;
  }
  const mlVector3D position = p0 + d * t;
  if (nearestModel != nullptr) {
    result.SetContact(t, (position - p1) * modelNormal, position, modelNormal);
    result.material = nearestModel->material;
    result.userData = nearestModel->userData;
    return true;
  }
  if (nearestTriangle == nullptr) return false;
  // Depth is how far the line's end lies behind the triangle's plane; corner0 serves because every
  // point of the plane gives the same product with the normal. A floor at 0 and an end at -3 give
  // 3.
  result.SetContact(t, (nearestTriangle->corner0 - p1) * nearestTriangle->normal, position, nearestTriangle->normal);
  result.material = nearestTriangle->material;
  result.userData = nearestTriangle->userData;
  return true;
}
