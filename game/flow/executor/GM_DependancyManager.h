// Tells the weapon system how many weapons of each type the level will need before its weapon groups are
// built: a set per companion robot of the player character and of the level, and for each enemy kind a fixed
// number per actor of that kind's pool.
#pragma once

class gmDependancyManager {
 public:
  static gmDependancyManager* s_instance;

  // Becomes the instance.
  gmDependancyManager();
  ~gmDependancyManager();
  gmDependancyManager(const gmDependancyManager&) = delete;
  gmDependancyManager& operator=(const gmDependancyManager&) = delete;

  // Nothing to do for the level itself.
  void ResolveLevelDependancies();
  // The weapons of the character's attached companions, one "MachineGun1S", then the enemies'.
  void ResolveActorDependancies();
  // The enemies' weapons, from the sizes of their actor pools and the actors the level needs.
  void ReserveCreatureDependancies();
  // The weapons of the companions added to the level, once its creatures have started.
  void ResolvePostCreatureStartupGizmiteDependancies();
  // Gives each attached companion's weapon a manager, then builds group 0 (back from the hub).
  void SynchronisePlayerGizmiteWeapon();

  // The number of actors in the level's pool of the actor class; 0 for a pool that does not exist.
  static int GetActorPoolSize(const char* actorClass);
};
