// The hit locations of creatures: started and shut down with the game's collision; it keeps every
// hit-location file loaded (one per key, shared by the actors of that key) and makes and releases the
// actors' hit-location collisions.
#pragma once
#include "foundation/support/QOR_String.h"

#include <memory>
#include <vector>

class anAnimationActor;
class gmActorBase;
class gmHitLocationCollisionHelper;
class gmHitLocationDatabaseInfo;

class gmHitLocationManager {
 public:
  // Where the files lie below the data root, and what an empty key becomes before the actor's name.
  static constexpr const char* c_directory = "\\collision\\HitLocation\\";
  static constexpr const char* c_keyPrefix = "HitLocation_";

  static void Startup();
  // Frees every loaded file.
  static void Shutdown();
  static bool IsRunning() { return s_instance != nullptr; }

  // The loaded file of the key ("HitLocation_" + the actor's scene-node name when the key is empty), loading
  // it the first time; a missing file gives no volumes. Null while the manager is not running. A key whose
  // file would lie outside the data root stops the program.
  static gmHitLocationDatabaseInfo* FindDatabaseInfo(anAnimationActor* animationActor, const qorString& name);
  // A new collision for the actor from the file's volumes (none for a null info), disabled until the actor
  // enables it.
  static gmHitLocationCollisionHelper* CreateHitLocation(gmActorBase* actor, gmHitLocationDatabaseInfo* info);
  // Deletes the collision and nulls the pointer.
  static void ReleaseHitLocation(gmHitLocationCollisionHelper*& collision);

  // The number of files loaded.
  static int GetCachedCount();

 private:
  std::vector<std::unique_ptr<gmHitLocationDatabaseInfo>> m_cache;
  static gmHitLocationManager* s_instance;
};
