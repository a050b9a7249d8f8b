/*
 * Finds the nearest surface between two points, asking first the static scene and then, if it is
 * running, the collision manager's objects. Both are tested over the same path, so their hit times
 * compare directly. The winner's point, normal and surface flags go into the contact, and a hit on
 * an object also names its creature or its plain entity. With no hit the contact is left
 * untouched.
 */
#include "game/player/GM_MorphonSceneGroundTest.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSnapshot.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"

bool gmMorphonSceneGroundTest::Test(const mlVector3D& start, const mlVector3D& end, bool swept,
                                    gmMorphonDataGroundTestResult& contact) {
  // The mask is shared by everything that queries the scene, so it is put back straight after the
  // query, before any return.
  const int saved = plCollisionScene::s_geometryIgnoreMask;
  plCollisionScene::s_geometryIgnoreMask = c_ignoreMask;
  plCollisionResult hit;
  const int sceneTypes = gmCollisionSceneManager::c_sceneTypes;
  bool found = swept ? plCollisionScene::GetIntersection(hit, start, end, c_sphereRadius, sceneTypes)
                     : plCollisionScene::GetIntersection(hit, start, end, sceneTypes);
  plCollisionScene::s_geometryIgnoreMask = saved;
  if (!found) hit.Reset();
  // The collision manager's objects along the same path: the nearer of the two hits counts.
  plCollisionEntity* entity = nullptr;
  if (plCollisionManager::IsRunning()) {
    plCollisionSnapshot snapshot(c_snapshotTriangles, c_snapshotModels);
    plCollisionManager::GetCollisionSnapshotSweptSphere(snapshot, start, end, c_sphereRadius, c_objectTypes);
    plCollisionResult objectHit;
    const bool hitObject = swept ? snapshot.TestSweptSphere(objectHit, start, end, c_sphereRadius)
                                 : snapshot.TestLine(objectHit, start, end);
    // A tie keeps the scene's hit. With the scene at 0.6 and an object at 0.4 the object wins, and
    // only then is entity set.
    if (hitObject && (!found || objectHit.time < hit.time)) {
      hit = objectHit;
      entity = static_cast<plCollisionEntity*>(hit.userData);
      found = true;
    }
  }
  if (!found) return false;
  contact.point = hit.point;
  contact.normal = hit.normal;
  contact.flags = hit.material != nullptr ? static_cast<unsigned int>(hit.material->surfaceType) : 0u;
  contact.dynamicObject = (contact.flags & c_movingSurface) != 0 ? hit.userData : nullptr;
  contact.creatureEntity = nullptr;
  // A creature's entity is kept as the creature that owns it (the entity's user value).
  const int type = hit.material != nullptr ? hit.material->typeAttributes : 0;
  contact.plainEntity = nullptr;
  // The material type must share a bit with both masks to count as a creature's. An entity that
  // has no user value is reported as a plain one, so the two fields are not set together.
  if (entity != nullptr && (type & c_creatureTypesA) != 0 && (type & c_creatureTypesB) != 0 &&
      entity->userData != nullptr) {
    contact.creatureEntity = entity->userData;
  } else if (entity != nullptr) {
    contact.plainEntity = entity;
  }
  return true;
}
