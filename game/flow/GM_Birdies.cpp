#include "game/flow/GM_Birdies.h"

#include "files/data/DB_Database.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_Object.h"
#include "game/flow/GM_LevelManager.h"
#include "game/flow/GM_SampleBirds.h"
#include "game/flow/GM_SceneTreeManager.h"
#include "game/flow/UT_Gather.h"
#include "graphics/scene/GX_SceneNode.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace gmBirdiesImpl {
const char kDictionary[] = "fauna.tmd";
const char kDatabase[] = "/Fauna";
const char kFlockType[] = "BirdiesFlock";
const char* const kWayPointFields[gmBirdiesFlock::c_wayPoints] = {"WayPoint1", "WayPoint2", "WayPoint3", "WayPoint4"};
std::vector<std::unique_ptr<gmSampleBirds>> s_flocks;
}  // namespace gmBirdiesImpl

gmBirdiesFlock gmBirdiesFlock::Read(const dbObject& object) {
  gmBirdiesFlock flock;
  flock.creature = utGather(object, "Creature", qorString("Bird")).c_str();
  flock.count = std::clamp(utGather(object, "Count", 8), 0, c_maxBirds);
  for (int i = 0; i < c_wayPoints; ++i)
    flock.wayPoints[i] = utGather(object, gmBirdiesImpl::kWayPointFields[i], mlVector3D(0.0f, 0.0f, 5.0f));
  return flock;
}

std::vector<mlVector3D> gmBirdiesFlock::Places() const {
  std::vector<mlVector3D> places;
  for (int i = 0; i < count; ++i) {
    const int point = i % c_wayPoints;
    // This way point's birds and this bird's place among them.
    const int here = count / c_wayPoints + (point < count % c_wayPoints ? 1 : 0);
    const int slot = i / c_wayPoints;
    const float angle = 6.2831853f * static_cast<float>(slot) / static_cast<float>(here);
    const float radius = here > 1 ? c_ringRadius : 0.0f;
    places.push_back(wayPoints[point] + mlVector3D(radius * std::cos(angle), radius * std::sin(angle), 0.0f));
  }
  return places;
}

void gmBirdies_Startup(const char* directory) {
  using namespace gmBirdiesImpl;
  s_flocks.clear();
  gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance();
  gxSceneNode* parent = tree != nullptr ? tree->GetPartition(gmSceneTreeManager::c_staticScene) : nullptr;
  if (parent == nullptr) return;
  // D ends in "/": the database's name adds its own.
  std::string name = directory != nullptr ? directory : "";
  while (!name.empty() && name.back() == '/') name.pop_back();
  name += kDatabase;
  if (dbDictionaryManager::LoadDictionary(kDictionary) == nullptr) return;
  dbDatabase database;
  if (!utLoadDatabase(&database, name.c_str(), false, false)) return;
  for (dbObject* object = utGetNextObjectOfType(&database, nullptr, kFlockType); object != nullptr;
       object = utGetNextObjectOfType(&database, object, kFlockType)) {
    const gmBirdiesFlock flock = gmBirdiesFlock::Read(*object);
    s_flocks.push_back(std::make_unique<gmSampleBirds>(*parent, gmLevelManager::c_sceneOptimisations,
                                                       flock.creature.c_str(), flock.Places()));
  }
}

void gmBirdies_Shutdown() {
  gmBirdiesImpl::s_flocks.clear();
}

int gmBirdies_GetBirdCount() {
  int count = 0;
  for (const auto& flock : gmBirdiesImpl::s_flocks) count += flock->GetCount();
  return count;
}

int gmBirdies_GetFlockCount() {
  return static_cast<int>(gmBirdiesImpl::s_flocks.size());
}
