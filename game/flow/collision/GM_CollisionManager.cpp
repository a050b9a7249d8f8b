/*
 * Brings the collision library and the game's managers on top of it up and down together, steps
 * them each frame and answers two queries. Startup and Shutdown must alternate; breaking that
 * order is fatal.
 */
#include "game/flow/collision/GM_CollisionManager.h"

#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_HeightMapResult.h"
#include "collision/PL_xCollisionNode.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/util/UT_Localisation.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "game/flow/collision/GM_CollisionSceneManager.h"
#include "game/weapons/hitlocations/GM_HitLocationManager.h"

char* gmCollisionManager::s_instance = nullptr;
bool gmCollisionManager::m_hasBeenStartedUp = false;

void gmCollisionManager::Startup() {
  if (m_hasBeenStartedUp) {
    qorPlatformOutputDebugString("gmCollisionManager: started twice\n");
    qorFatalErrorMinimal();
  }
  s_instance = new char;
  plCollisionManager::Startup(c_maxEntities, c_maxPairs, c_maxEvents, c_maxMaterials);
  gmCollisionSceneManager::Startup();
  plCollisionManager::SetPairPassCount(c_pairPassCount);
  plCollisionManager::SetMaxSceneFacesPassCount(c_maxSceneFacesPassCount);
  // Gravity pulls down: the library adds it to every body each frame.
  plCollisionManager::SetGravityAccelerationPerFrame(
      mlVector3D(0.0f, 0.0f, -c_gravity * utLocalisation::GetTimeStep()));
  gmHitLocationManager::Startup();
  gmCollisionMaterial::CreateAll();
  m_hasBeenStartedUp = true;
}

void gmCollisionManager::Shutdown() {
  if (!m_hasBeenStartedUp) {
    qorPlatformOutputDebugString("gmCollisionManager: shut down without start-up\n");
    qorFatalErrorMinimal();
  }
  // The library goes last, after the managers that were started on top of it.
  gmHitLocationManager::Shutdown();
  gmCollisionSceneManager::Shutdown();
  plCollisionManager::Shutdown();
  delete s_instance;
  s_instance = nullptr;
  m_hasBeenStartedUp = false;
}

void gmCollisionManager::Update(float dt) {
  if (gmCollisionSceneManager* scene = gmCollisionSceneManager::GetInstance()) scene->Update();
  plxCollisionNode::MoveAll();
  // Runs after MoveAll so that the step works from this frame's node places.
  plCollisionManager::Tick(dt);
}

void* gmCollisionManager::GetCreature(const plCollisionEntity* entity) {
  if (entity == nullptr) return nullptr;
  const plCollisionMaterial* material = entity->GetMaterial();
  // One shared bit is enough: the mask is 0x18, so 0x30 passes and 0x20 gives null.
  if (material == nullptr || (material->typeAttributes & c_creatureTypeBits) == 0) return nullptr;
  // Untyped, so the caller must know what to cast it to.
  return entity->userData;
}

void gmCollisionManager::CalculateGroundPlaneAndPosition(const mlVector3D& point, mlVector3D& position,
                                                         mlVector4D& plane, void* context, unsigned int* surfaceType) {
  plHeightMapResult ground;
  if (!plCollisionScene::GetHeightMapData(ground, point, context)) {
    // Nothing under the point: it stands on itself, on level ground.
    position = point;
    plane = mlVector4D(0.0f, 0.0f, 1.0f, point.z);
    if (surfaceType != nullptr) *surfaceType = 0;
    return;
  }
  // The height is measured down from the point: z 10 with height 3 puts the ground at z 7, and a
  // normal of (0, 0, 1) then gives a plane offset of 7.
  position = mlVector3D(point.x, point.y, point.z - ground.height);
  plane = mlVector4D(ground.normal.x, ground.normal.y, ground.normal.z, ground.normal * position);
  if (surfaceType != nullptr) *surfaceType = static_cast<unsigned int>(ground.surfaceType);
}
