// The collision entity against the static collision scene: its passes over the scene databases and the
// response to each hit.
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEntity_EventHandler.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModelPath.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSceneDatabase.h"
#include "collision/PL_CollisionSubEntity.h"
#include "collision/PL_PhysicsKinematicParticle.h"
#include "foundation/maths/ML_Matrix3x4.h"

namespace {

// The kinds of scene database: the top byte of a test mask.
constexpr int kSceneKindsMask = static_cast<int>(0xFF000000u);

// The scene query filters an entity's scene test narrows, restored on every way out of it.
class plCollisionEntity_SceneFilters {
 public:
  plCollisionEntity_SceneFilters()
      : m_ignoreMask(plCollisionScene::s_geometryIgnoreMask),
        m_maxCosAngleToUp(plCollisionScene::s_maxCosAngleToUp),
        m_upVector(plCollisionScene::s_upVector) {}
  ~plCollisionEntity_SceneFilters() {
    plCollisionScene::s_upVector = m_upVector;
    plCollisionScene::s_geometryIgnoreMask = m_ignoreMask;
    plCollisionScene::s_maxCosAngleToUp = m_maxCosAngleToUp;
  }
  plCollisionEntity_SceneFilters(const plCollisionEntity_SceneFilters&) = delete;
  plCollisionEntity_SceneFilters& operator=(const plCollisionEntity_SceneFilters&) = delete;

 private:
  int m_ignoreMask;
  float m_maxCosAngleToUp;
  mlVector3D m_upVector;
};

}  // namespace

void plCollisionEntity::SceneTest() {
  if ((flags & (kFlagHiddenFromScene | kFlagImmovable)) != 0) return;
  if ((material->testTypeMask & kSceneKindsMask) == 0) return;
  const plCollisionEntity_SceneFilters saved;
  if (material->geometryIgnoreMask != 0) plCollisionScene::s_geometryIgnoreMask |= material->geometryIgnoreMask;
  plCollisionScene::s_maxCosAngleToUp = material->upAngleLimit;
  if ((material->flags & plCollisionMaterial::kFlagUseEntityUpAxis) != 0) {
    plCollisionScene::s_upVector = GetMatrix().row2;
  }
  plCollisionSceneDatabase** databases = plCollisionScene::GetCollisionDatabaseArray();
  const int databaseCount = plCollisionScene::GetCollisionDatabaseCount();
  plCollisionResult result;
  for (int pass = 0; pass < plCollisionManager::GetMaxSceneFacesPassCount(); ++pass) {
    bool pushed = false;
    for (int i = 0; i < databaseCount; ++i) {
      plCollisionSceneDatabase* database = databases[i];
      if ((material->testTypeMask & database->material->typeAttributes) == 0) continue;
      result.Reset();
      database->GetFirstCollision(result, *modelPath);
      if (!(result.depth > 0.0f)) continue;
      SceneProcessCollision(result);
      if ((material->normaliseTypeMask & result.material->typeAttributes) != 0) pushed = true;
    }
    if (!pushed) break;
  }
  if (plCollisionScene::GetIntersection(result, *modelPath->GetModelT1(), material->testTypeMask)) {
    SceneProcessCollision(result);
  }
}

void plCollisionEntity::SceneProcessCollision(const plCollisionResult& hit) {
  const plCollisionMaterial& hitMaterial = *hit.material;
  if ((subEntityTestUnion & hitMaterial.typeAttributes) != 0) {
    if (eventHandler != nullptr) eventHandler->UpdateSubEntities();
    if (subEntities != nullptr) {
      plCollisionResult subResult;
      for (plCollisionSubEntity* sub : *subEntities) {
        if ((sub->material->testTypeMask & hitMaterial.typeAttributes) == 0) continue;
        if (plCollisionScene::GetFirstCollision(subResult, sub->modelPath, sub->material->testTypeMask)) {
          AddEventSceneSub(subResult, sub);
        }
      }
    }
    if ((material->flags & plCollisionMaterial::kFlagSubEntitiesOnly) != 0) return;
  }
  mlVector3D impulseVector = mlVector3DZero;
  float impulse = 0.0f;
  mlVector3D contactOffset = mlVector3DZero;
  if (body != nullptr && (material->reactTypeMask & hitMaterial.typeAttributes) != 0) {
    const float rebound = plCollisionMaterial::CombineFactors(material->rebound, hitMaterial.rebound);
    const float friction = plCollisionMaterial::CombineFactors(material->friction, hitMaterial.friction);
    // The impulse answers the velocity the body had before this frame's gravity was added.
    const mlVector3D savedVelocity = body->GetVelocity();
    body->SetVelocity(savedVelocity - plCollisionManager::GetGravityAccelerationPerFrame());
    const mlVector3D centreNow = body->GetCenterOfMass();
    contactOffset = hit.point - mlInterpolate(hit.time, centreOfMass, centreNow);
    const mlVector3D contact = centreNow + contactOffset;
    impulse = body->GetBaseCollisionImpulse(contact, hit.normal) * (1.0f + rebound);
    impulseVector = hit.normal * impulse;
    if (friction > 0.0f) impulseVector += body->GetFrictionForce(contact, hit.normal, impulse, friction);
    body->SetVelocity(savedVelocity);
  }
  if ((material->normaliseTypeMask & hitMaterial.typeAttributes) != 0) {
    Translate(hit.normal * hit.depth);
    flags |= kFlagPushedOut;
  }
  AddEventScene(hit, impulse, impulseVector, contactOffset);
}
