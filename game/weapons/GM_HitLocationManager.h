// The hit locations of creatures: started and shut down with the game's collision; it finds the hit-location
// layout of an animated model and makes and releases the actors' hit-location collisions.
// Stand-in: it keeps whether it runs; every model gets one layout, every actor a body with no hit locations.
#pragma once
#include <string>

class anAnimationActor;
class gmActorBase;
class gmHitLocationCollisionHelper;
class gmHitLocationDatabaseInfo;

class gmHitLocationManager {
 public:
  static void Startup() { s_running = true; }
  static void Shutdown() { s_running = false; }
  static bool IsRunning() { return s_running; }

  // The layout of the model; the one layout of the stand-in.
  static gmHitLocationDatabaseInfo* FindDatabaseInfo(anAnimationActor* animationActor, const std::string& name);
  // A new collision for the actor (disabled until the actor enables it).
  static gmHitLocationCollisionHelper* CreateHitLocation(gmActorBase* actor, gmHitLocationDatabaseInfo* info);
  // Deletes the collision and nulls the pointer.
  static void ReleaseHitLocation(gmHitLocationCollisionHelper*& collision);

 private:
  static bool s_running;
};
