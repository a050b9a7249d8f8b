/*
 * Owns the level's collision scene and answers height queries on it. Startup creates the single
 * instance, the library's scene and a dynamic scene, and hooks two queries into the sound system.
 * LoadCollisionScene then reads the level's scene, gives its materials surface types, friction and
 * rebound from a database, and may create the tree collision that Update drives. Height queries
 * use the height grid if the level has one and otherwise cast a line through the scene. Shutdown
 * takes everything down in an order that respects who refers to whom.
 */
#include "game/flow/collision/GM_CollisionSceneManager.h"

#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSceneDynamic.h"
#include "collision/PL_CollisionSceneHeightGrid.h"
#include "collision/PL_CollisionSceneStrips.h"
#include "collision/PL_HeightMapResult.h"
#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_Serialiser.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/environment/eco/ECO_Collection.h"
#include "game/environment/GM_EcosystemManager.h"
#include "game/flow/collision/GM_EcoCollisionSystem.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/player/GM_PlayerManager.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "game/flow/UT_DirectoryContext.h"
#include "game/flow/UT_Gather.h"
#include "graphics/scene/GX_Camera.h"
#include "sound/game/GM_SoundSystem3.h"

#include <strings.h>

bool g_enableEcoCollision = true;

gmCollisionSceneManager* gmCollisionSceneManager::m_instance = nullptr;
gmSurfaceTypeBits gmCollisionSceneManager::m_usedSurfaceTypes = 0;

namespace gmCollisionSceneManagerImpl {

// Given to scene materials that have no database entry, or whose entry has no friction value.
constexpr float kNoFriction = 1.0f;
constexpr float kNoRebound = 1.0f;
// The ecosystem mode in which vegetation near the camera becomes meshes, and so collides.
constexpr int kPromotingEcosystemMode = 1;

// Returns false and leaves both outputs unwritten while there is no manager or no tree collision,
// so the caller must check the result before reading them.
bool EcosystemTrees(int& activeTrees, float& promotionRadius) {
  const gmCollisionSceneManager* manager = gmCollisionSceneManager::GetInstance();
  const gmEcoCollisionSystem* trees = manager != nullptr ? manager->GetEcoCollisionSystem() : nullptr;
  if (trees == nullptr) return false;
  activeTrees = trees->GetActiveCount();
  promotionRadius = trees->GetPromotionRadius();
  return true;
}

// A clear line between the points: the static scene has nothing on it.
bool LineOfSight(const mlVector3D& from, const mlVector3D& to) {
  plCollisionResult result;
  return !plCollisionScene::GetIntersection(result, from, to, gmCollisionSceneManager::c_sceneTypes);
}

}  // namespace gmCollisionSceneManagerImpl

gmCollisionSceneManager::gmCollisionSceneManager() = default;

gmCollisionSceneManager::~gmCollisionSceneManager() = default;

void gmCollisionSceneManager::Startup() {
  using namespace gmCollisionSceneManagerImpl;
  // A second start without a Shutdown between would lose the first instance and its dynamic scene,
  // so it is treated as fatal.
  if (m_instance != nullptr) {
    qorPlatformOutputDebugString("gmCollisionSceneManager: started twice\n");
    qorFatalErrorMinimal();
  }
  m_instance = new gmCollisionSceneManager;
  plCollisionScene::Startup();
  // Created after the library scene has started, because it is registered there on the next line.
  m_instance->m_dynamicScene = new plCollisionSceneDynamic(c_dynamicSceneCapacity, false);
  plCollisionScene::RegisterDatabase(m_instance->m_dynamicScene);
  m_usedSurfaceTypes = 0;
  g_CollisionStrip_RayTestTriangleEmbiggen = c_rayTestTriangleEnlargement;
  gmSoundSystem3::Hooks().getEcosystemTrees = &EcosystemTrees;
  gmSoundSystem3::Hooks().lineOfSight = &LineOfSight;
}

// Does nothing when not started, so it may be called twice.
void gmCollisionSceneManager::Shutdown() {
  using namespace gmCollisionSceneManagerImpl;
  if (m_instance == nullptr) return;
  // Clears a hook only while it still points at this code's function, so a replacement set by
  // someone else survives.
  if (gmSoundSystem3::Hooks().getEcosystemTrees == &EcosystemTrees) gmSoundSystem3::Hooks().getEcosystemTrees = nullptr;
  if (gmSoundSystem3::Hooks().lineOfSight == &LineOfSight) gmSoundSystem3::Hooks().lineOfSight = nullptr;
  g_CollisionStrip_RayTestTriangleEmbiggen = 0.0f;
  // Goes before the dynamic scene, which it was given by reference when created.
  delete m_instance->m_ecoCollision;
  m_instance->m_ecoCollision = nullptr;
  // Deregistered before deletion so that the library's scene is not left with a pointer to a dead
  // database.
  plCollisionScene::DeregisterDatabase(m_instance->m_dynamicScene);
  delete m_instance->m_dynamicScene;
  m_instance->m_dynamicScene = nullptr;
  // Only the pointer is dropped: the grid was found in the library's scene, not created here.
  m_instance->m_heightGrid = nullptr;
  plCollisionScene::Shutdown();
  delete m_instance;
  m_instance = nullptr;
}

bool gmCollisionSceneManager::LoadCollisionScene() {
  using namespace gmCollisionSceneManagerImpl;
  {
    pkBinaryFileInputStream stream(c_sceneFileName);
    if (!stream.Good()) {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gmCollisionSceneManager: the level's collision scene \"%s\" does not open\n", c_sceneFileName));
      qorFatalErrorMinimal();
    }
    pkSerialiser serialiser(stream);
    plCollisionScene::Serialise(serialiser);
  }
  // Null when the level has no height grid; ground queries then take the line test.
  m_heightGrid = static_cast<plCollisionSceneHeightGrid*>(plCollisionScene::FindDatabase(c_heightGridName));
  InitialiseSerialisedMaterials();
  if (auto* strips = static_cast<plCollisionSceneStrips*>(
          plCollisionScene::FindDatabase(plCollisionSceneStrips::GetClassName()))) {
    // The range runs from the minimum corner over all cells: with a corner at -100, a size of 10
    // and 20 cells, it is -100 to 100.
    const plCollisionSceneGrid& grid = strips->GetGrid();
    plCollisionSceneDynamic::SetMaskRange(grid.minCorner.x, grid.minCorner.x + grid.gridSize.x * grid.cellCountX,
                                          grid.minCorner.y, grid.minCorner.y + grid.gridSize.y * grid.cellCountY);
  }
  const gmEcosystemManager* ecosystem = gmEcosystemManager::s_instance;
  // Trees collide only with the switch on, a collection present and the ecosystem in mode 1. The
  // null check on m_ecoCollision keeps a repeated load from creating a second system.
  if (g_enableEcoCollision && ecosystem != nullptr && ecosystem->GetCollection() != nullptr &&
      ecosystem->GetEcosystemMode() == kPromotingEcosystemMode && m_ecoCollision == nullptr) {
    m_ecoCollision = new gmEcoCollisionSystem(*m_dynamicScene, *ecosystem->GetCollection());
  }
  return true;
}

void gmCollisionSceneManager::InitialiseSerialisedMaterials() {
  using namespace gmCollisionSceneManagerImpl;
  dbDatabase database;
  {
    utDirectoryContext root(utDirectoryContext::Context_0, "\\");
    utLoadDatabase(&database, c_materialDatabase, false, false);
  }
  // Matches each scene material by name, ignoring case, against the database objects. The inner
  // loop ends at the first match, so with duplicate names the earlier object counts.
  for (plCollisionMaterial* material = plCollisionScene::GetFirstSceneMaterial(); material != nullptr;
       material = plCollisionScene::GetNextSceneMaterial(material)) {
    const dbObject* entry = nullptr;
    for (const dbObject* object = database.GetFirstObjectNI(); object != nullptr && entry == nullptr;
         object = database.GetNextObjectNI(object)) {
      if (object->GetData("Name") == nullptr) continue;
      const qorString name = utGather(*object, "Name", qorString());
      if (strcasecmp(name.c_str(), material->name.c_str()) == 0) entry = object;
    }
    if (entry == nullptr) {
      // An unmatched material gets fixed values, so nothing that came with the serialised scene
      // remains in these three fields.
      material->SetRebound(kNoRebound);
      material->SetFriction(kNoFriction);
      material->surfaceType = 0;
      continue;
    }
    gmSurfaceTypeBits surfaceType = 0;
    for (const gmSurfaceType::Key& key : gmSurfaceType::c_keys) {
      // A missing key counts as false; each key that is present and true adds its bit.
      if (entry->GetData(key.name) != nullptr && utGather(*entry, key.name, false)) surfaceType |= key.bit;
    }
    material->surfaceType = static_cast<int>(surfaceType);
    // Collects the union of the bits over all scene materials; Startup resets it to 0.
    m_usedSurfaceTypes |= surfaceType;
    material->SetRebound(utGather(*entry, "Rebound", kNoRebound));
    material->SetFriction(utGather(*entry, "Friction", kNoFriction));
  }
}

void gmCollisionSceneManager::Update() {
  if (m_ecoCollision == nullptr) return;
  m_ecoCollision->SetStarted();
  // View 0's camera follows player 0: its target is where the player stands.
  mlVector3D target = mlVector3DZero;
  // Player 0's creature comes first, then camera 0; with neither, the target stays at the origin.
  if (const gmMorphonCreature* player = gmPlayerManager::GetPlayerCreature(0)) {
    target = player->GetPosition();
  } else if (const gmViewManager* views = gmViewManager::GetInstance()) {
    const gxCamera* camera = views->GetCamera(0);
    if (camera != nullptr && camera->GetLocalToParentTransform() != nullptr)
      target = camera->GetLocalToParentTransform()->GetTranslation();
  }
  m_ecoCollision->Update(target);
}

bool gmCollisionSceneManager::GetGroundHeightAtPoint(float& height, const mlVector3D& point) const {
  if (m_heightGrid != nullptr) {
    plHeightMapResult ground;
    // Drops from a fixed height, so the point's own z plays no part. A miss returns false without
    // trying the line test below.
    if (!m_heightGrid->GetHeightAboveGround(ground, mlVector3D(point.x, point.y, c_heightGridTestHeight), nullptr))
      return false;
    height = c_heightGridTestHeight - ground.height;
    return true;
  }
  gmCollisionSceneHeightResult result;
  const mlVector3D start(point.x, point.y, point.z + c_groundTestRise);
  if (!GetIgnoreMaskedHeightAtPoint(result, gmSurfaceType::InvisToHeightMap, start, mlVector3D(0.0f, 0.0f, 1.0f), 0.0f))
    return false;
  // Turns the drop back into a world height: for a start at 7 and a hit at 4, result.height is 3
  // and the height is 4.
  height = start.z - result.height;
  return true;
}

bool gmCollisionSceneManager::GetHeightAtPoint(gmCollisionSceneHeightResult& result, const mlVector3D& start,
                                               const mlVector3D& direction, float radius) const {
  return GetIgnoreMaskedHeightAtPoint(result, gmSurfaceType::InvisToHeightMap, start, direction, radius);
}

// On a miss only the entity has been reset; the other result fields keep what the caller had in
// them.
bool gmCollisionSceneManager::GetIgnoreMaskedHeightAtPoint(gmCollisionSceneHeightResult& result,
                                                           gmSurfaceTypeBits ignore, const mlVector3D& start,
                                                           const mlVector3D& direction, float radius) const {
  result.entity = nullptr;
  // The ignore mask is a static shared with other scene queries, so it is saved here and put back
  // before the early return for a miss.
  const int savedMask = plCollisionScene::s_geometryIgnoreMask;
  plCollisionScene::s_geometryIgnoreMask = static_cast<int>(ignore);
  // The line runs against the given direction, so passing an up vector searches downwards.
  const mlVector3D end = start - direction * c_heightTestLength;
  plCollisionResult hit;
  const bool found = radius > 0.0f ? plCollisionScene::GetIntersection(hit, start, end, radius, c_sceneTypes)
                                   : plCollisionScene::GetIntersection(hit, start, end, c_sceneTypes);
  plCollisionScene::s_geometryIgnoreMask = savedMask;
  if (!found) return false;
  // The vertical difference only, even when the direction is slanted.
  result.height = start.z - hit.point.z;
  result.normal = hit.normal;
  result.material = hit.material;
  result.surfaceType = hit.material != nullptr ? static_cast<gmSurfaceTypeBits>(hit.material->surfaceType) : 0;
  if ((result.surfaceType & gmSurfaceType::MovingSurface) != 0) result.entity = hit.userData;
  return true;
}
