/*
 * Turns the episode's fauna database into scene nodes: one manager, with a flock below it for each
 * usable database object. Startup first removes whatever an earlier call built, then loads the
 * dictionary, the database and each flock's model in that order; a failed dictionary or database
 * ends it, a failed model skips one flock. The manager is reached through a single file-wide
 * pointer, which Shutdown clears. The way points are copied into the flocks, so they outlive the
 * database, which is local to Startup.
 */
#include "game/environment/GM_BirdieManager.h"

#include "files/data/DB_Data.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_Object.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/environment/GM_BirdiesFlock.h"
#include "game/flow/UT_Gather.h"
#include "game/flow/lod/GM_AnimationManager.h"
#include "game/flow/models/GM_ModelDescription.h"
#include "game/render/scenes/GM_SceneTreeManager.h"

#include <set>

namespace gmBirdieManagerImpl {

gmBirdieManager* s_birdieManager = nullptr;

const char kDictionary[] = "fauna.tmd";
const char kDatabase[] = "/Fauna";
const char kFlockType[] = "BirdiesFlock";
const char kModelName[] = "ModelName";
const char kFirstWayPoint[] = "FirstWayPoint";
const char kPosition[] = "Position";
const char kNextWayPoint[] = "NextWayPoint";
// The birds' models: handed-out source, optimised, display lists (1044); the binary scene in the model's zip.
const char kModelDirectory[] = "/animation/miscellaneous/birds/";
constexpr int kModelFlags = 1044;
constexpr gmModelFileType kModelFileType = 1;
constexpr gmDynamicLightingDomain kLightingDomain = 2;
constexpr gmDisplayListIndex kDisplayList = 4;

// The object a link field names, or null.
dbObject* Linked(const dbObject& object, const char* field) {
  // A missing field or one that is not a link gives null, which ends a chain of way points.
  dbData* data = object.GetData(qorString(field));
  if (data == nullptr || data->GetDataType() != dbDataType_Link) return nullptr;
  return data->GetDataLink();
}

// The chain of way points from the flock's first: each one once, stopping at the end or at a repeat.
void AddWayPoints(gmBirdiesFlock& flock, const dbObject& flockObject) {
  // The ids already met keep a closed chain from looping for ever: A, B, C, A adds A, B and C, and
  // the flock itself wraps from C back to A.
  std::set<unsigned int> met;
  for (dbObject* point = Linked(flockObject, kFirstWayPoint); point != nullptr; point = Linked(*point, kNextWayPoint)) {
    if (!met.insert(point->GetId()).second) break;
    const mlVector3D position = utGather(*point, qorString(kPosition), mlVector3D(0.0f, 0.0f, 0.0f));
    flock.AddWayPoint(mlVector2D(position.x, position.y));
  }
}

}  // namespace gmBirdieManagerImpl

gmBirdieManager::gmBirdieManager() {
  SetName("gmBirdieManager");
  SetFlags(GetFlags() | 0x2u);
}

gmBirdieManager::~gmBirdieManager() {
  // Shutdown has already cleared the pointer when it deletes the manager. The test serves a
  // manager deleted in another way, and keeps an old one from clearing the pointer to its
  // successor.
  if (gmBirdieManagerImpl::s_birdieManager == this) gmBirdieManagerImpl::s_birdieManager = nullptr;
}

gmBirdieManager* gmBirdieManager::GetInstance() {
  return gmBirdieManagerImpl::s_birdieManager;
}

void gmBirdies_Startup(const std::string& episodeDirectory) {
  using namespace gmBirdieManagerImpl;
  // Done before anything can fail, so each early return below leaves GetInstance at null instead
  // of at the previous level's manager.
  gmBirdies_Shutdown();
  // The directory may end in "/": the database's name brings its own.
  std::string name = episodeDirectory;
  while (!name.empty() && name.back() == '/') name.pop_back();
  // For example "ep1//" is cut to "ep1" and becomes "ep1/Fauna".
  name += kDatabase;
  if (dbDictionaryManager::LoadDictionary(kDictionary) == nullptr) return;
  dbDatabase database;
  if (!utLoadDatabase(&database, qorString(name.data(), name.size()), false, false)) return;
  s_birdieManager = new gmBirdieManager;
  // Without a scene tree the manager is still built, held by the pointer alone.
  if (gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance())
    tree->AttachNode(s_birdieManager, gmManagedNodeType_Creature);
  gmModelDescription description("", kModelDirectory, kModelFlags, gmManagedNodeType_Creature, kModelFileType,
                                 kLightingDomain, kDisplayList);
  int kept = 0;
  for (dbObject* object = utGetNextObjectOfType(&database, nullptr, kFlockType); object != nullptr;
       object = utGetNextObjectOfType(&database, object, kFlockType)) {
    const qorString model = utGather(*object, qorString(kModelName), qorString(""));
    description.name = model;
    // The model has to be loaded before the flock is made, because the flock's constructor already
    // creates the birds and their actors.
    if (gmAnimationManager::LoadFile(description) == nullptr) continue;
    auto* flock = new gmBirdiesFlock(model.c_str());
    AddWayPoints(*flock, *object);
    // The first way point also places the birds, so a flock without one has neither a start nor a
    // target. It has no parent yet and must be deleted here by hand.
    if (flock->GetWayPoints().empty()) {
      delete flock;
      continue;
    }
    flock->SetParent(s_birdieManager, gxSceneNode::kLastChild);
    ++kept;
  }
  // A manager without flocks is not kept, so GetInstance is non-null after Startup only when at
  // least one flock exists.
  if (kept == 0) gmBirdies_Shutdown();
}

void gmBirdies_Shutdown() {
  using namespace gmBirdieManagerImpl;
  gmBirdieManager* manager = s_birdieManager;
  // Cleared before the delete, so that GetInstance returns null while the flocks and birds are
  // being destroyed.
  s_birdieManager = nullptr;
  delete manager;
}
