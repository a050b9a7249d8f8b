#include "game/player/GM_MorphonSceneGroundTest.h"

#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "game/flow/GM_CollisionSceneManager.h"

bool gmMorphonSceneGroundTest::Test(const mlVector3D& start, const mlVector3D& end, bool swept,
                                    gmMorphonDataGroundTestResult& contact) {
  const int saved = plCollisionScene::s_geometryIgnoreMask;
  plCollisionScene::s_geometryIgnoreMask = c_ignoreMask;
  plCollisionResult hit;
  const int sceneTypes = gmCollisionSceneManager::c_sceneTypes;
  const bool found = swept ? plCollisionScene::GetIntersection(hit, start, end, c_sphereRadius, sceneTypes)
                           : plCollisionScene::GetIntersection(hit, start, end, sceneTypes);
  plCollisionScene::s_geometryIgnoreMask = saved;
  if (!found) return false;
  contact.point = hit.point;
  contact.normal = hit.normal;
  contact.flags = hit.material != nullptr ? static_cast<unsigned int>(hit.material->surfaceType) : 0u;
  contact.dynamicObject = (contact.flags & c_movingSurface) != 0 ? hit.userData : nullptr;
  contact.creatureEntity = nullptr;
  return true;
}
