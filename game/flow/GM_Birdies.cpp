/*
 * Fills a level with flapping birds read from its fauna database and takes them out again.
 * Start-up clears the previous level's birds, opens the database and turns each flock object into
 * a plain record, whose computed places become one actor each under the static scene. The flocks
 * and the creature files they share live in two file-level containers, which shutdown empties,
 * actors first and files after. The two counts read the flock list alone.
 */
#include "game/flow/GM_Birdies.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_DictionaryManager.h"
#include "files/data/DB_Object.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/flow/lod/GM_AnimationManager.h"
#include "game/flow/models/GM_ModelArchive.h"
#include "game/render/scenes/GM_SceneTreeManager.h"
#include "game/flow/UT_Gather.h"
#include "graphics/scene/GX_SceneNode.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace gmBirdiesImpl {
const char kDictionary[] = "fauna.tmd";
const char kDatabase[] = "/Fauna";
const char kFlockType[] = "BirdiesFlock";
// In way point order: entry i names the field read into wayPoints[i].
const char* const kWayPointFields[gmBirdiesFlock::c_wayPoints] = {"WayPoint1", "WayPoint2", "WayPoint3", "WayPoint4"};
// Below "animation/": a creature's file is this folder, its name and ".zip".
const char kBirdFolder[] = "miscellaneous/birds/";
// Bird i starts this many seconds times i into its loop: no two neighbours beat together.
constexpr float kStartStep = 0.137f;
// The actor of a bird: an instanced actor (kind 1) of prototype "AnimProto_" + creature, with the set creature +
// "Moves", whose "flap" plays.
const char kPrototypePrefix[] = "AnimProto_";
// Creature "Bird" gives the prototype "AnimProto_Bird" and the set "BirdMoves".
const char kSetSuffix[] = "Moves";
const char kFlap[] = "flap";
constexpr unsigned int kInstancedActor = 1;

struct Flock {
  std::vector<anAnimationActor*> birds;
};
std::vector<Flock> s_flocks;
// Each creature's file, loaded once for all its flocks; null when it did not load.
std::map<std::string, gxSceneNode*> s_files;

// A failed load is stored as null too, so a missing file is tried and reported once per start-up,
// however many flocks name it.
gxSceneNode* CreatureFile(const std::string& creature) {
  auto found = s_files.find(creature);
  if (found != s_files.end()) return found->second;
  gxSceneNode* file =
      gmAnimationManager::LoadFile(std::string(kBirdFolder) + creature + ".zip", gmManagedNodeType_Creature);
  if (file == nullptr) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "The creature \"%s%s%s.zip\" did not load: its flocks have no birds\n", gmAnimationManager::c_directory,
        kBirdFolder, creature.c_str()));
  }
  s_files[creature] = file;
  return file;
}

// A creature without its file gives an empty flock, which the caller still stores and counts.
Flock MakeFlock(gxSceneNode& parent, const gmBirdiesFlock& flock) {
  Flock made;
  if (CreatureFile(flock.creature) == nullptr) return made;
  const std::string prototype = kPrototypePrefix + flock.creature;
  const std::string set = flock.creature + kSetSuffix;
  int index = 0;
  for (const mlVector3D& place : flock.Places()) {
    anAnimationActor* bird = gmAnimationManager::CreateActor(prototype, kInstancedActor, false);
    gmAnimationManager::ApplySourceSet(bird, set);
    bird->SetPosition(place);
    if (anAnimationController* flap = bird->GetController(qorString(kFlap))) {
      flap->SetPlaying(true);
      const float length = flap->GetLength();
      // The start time is wrapped into the loop: with a loop of 1 s, bird 10 starts at 1.37 s,
      // which becomes 0.37 s. A length of 0 is kept away from fmod, which would return NaN.
      flap->SetTime(length > 0.0f ? std::fmod(kStartStep * static_cast<float>(index), length) : 0.0f);
    }
    bird->SetParent(&parent, gxSceneNode::kLastChild);
    made.birds.push_back(bird);
    ++index;
  }
  return made;
}

}  // namespace gmBirdiesImpl

// A missing key falls back to the value given here: creature "Bird", 8 birds, and each way point
// at (0, 0, 5).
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
    // Birds are dealt out in turn, the first count % 4 way points taking one extra. With 10 birds,
    // points 0 and 1 hold three and points 2 and 3 hold two; bird 9 goes to point 1 as slot 2 of
    // 3, at 240 degrees. `here` is at least 1 for a point that is dealt a bird, so the division
    // below is sound.
    const int point = i % c_wayPoints;
    // This way point's birds and this bird's place among them.
    const int here = count / c_wayPoints + (point < count % c_wayPoints ? 1 : 0);
    const int slot = i / c_wayPoints;
    const float angle = 6.2831853f * static_cast<float>(slot) / static_cast<float>(here);
    // A lone bird sits on the way point itself, not off to one side on the ring.
    const float radius = here > 1 ? c_ringRadius : 0.0f;
    places.push_back(wayPoints[point] + mlVector3D(radius * std::cos(angle), radius * std::sin(angle), 0.0f));
  }
  return places;
}

void gmBirdies_Startup(const char* directory) {
  using namespace gmBirdiesImpl;
  // Comes before the early returns, so a level that ends up without birds does not keep the last
  // level's.
  gmBirdies_Shutdown();
  gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance();
  gxSceneNode* parent = tree != nullptr ? tree->GetPartition(gmSceneTreeManager::c_staticScene) : nullptr;
  if (parent == nullptr) return;
  // D ends in "/": the database's name adds its own.
  std::string name = directory != nullptr ? directory : "";
  while (!name.empty() && name.back() == '/') name.pop_back();
  // "levels/a//" becomes "levels/a/Fauna"; a null or empty directory gives "/Fauna".
  name += kDatabase;
  if (dbDictionaryManager::LoadDictionary(kDictionary) == nullptr) return;
  dbDatabase database;
  if (!utLoadDatabase(&database, name.c_str(), false, false)) return;
  for (dbObject* object = utGetNextObjectOfType(&database, nullptr, kFlockType); object != nullptr;
       object = utGetNextObjectOfType(&database, object, kFlockType)) {
    // The record and the flock hold no pointer into the database, which is local and ends with
    // this function.
    s_flocks.push_back(MakeFlock(*parent, gmBirdiesFlock::Read(*object)));
  }
}

void gmBirdies_Shutdown() {
  using namespace gmBirdiesImpl;
  // The birds leave the scene before their prototypes go.
  for (Flock& flock : s_flocks) {
    for (anAnimationActor*& bird : flock.birds) {
      bird->SetParent(nullptr, 0);
      gmAnimationManager::DestroyActor(bird);
    }
  }
  s_flocks.clear();
  gmModelArchive* archive = gmModelArchive::GetInstance();
  // Runs once per creature, not per flock, matching the single load; entries that failed to load
  // have nothing to release.
  for (auto& [creature, file] : s_files) {
    if (file != nullptr && archive != nullptr) archive->ReleaseAndRemoveFromCache(*file);
  }
  // Forgetting the failed loads as well lets the next start-up try them again.
  s_files.clear();
}

int gmBirdies_GetBirdCount() {
  int count = 0;
  for (const auto& flock : gmBirdiesImpl::s_flocks) count += static_cast<int>(flock.birds.size());
  return count;
}

// Includes flocks left empty because their creature did not load, so it can be above 0 while the
// bird count is 0.
int gmBirdies_GetFlockCount() {
  return static_cast<int>(gmBirdiesImpl::s_flocks.size());
}
