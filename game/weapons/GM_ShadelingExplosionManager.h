// The dismemberment setups of the level's enemy types, one per name, made when a type first asks for its own
// (its node name list "Animation\Explosions\DISMEMBERNODES_" + name read against its animation prototype,
// its two effects looked up) and kept until the level ends; and the life of the dismember physics pool. Started
// and shut down by the game's animation manager.
#pragma once
#include "foundation/support/QOR_String.h"

#include <vector>

class gmDismemberSetup;

class gmShadelingExplosionManager {
 public:
  static constexpr const char* c_directory = "Animation\\Explosions";
  static constexpr const char* c_listPrefix = "DISMEMBERNODES_";

  // The dismember physics pool, then the manager with no setups.
  static void Startup();
  // Every setup, last first; the manager; then the physics pool.
  static void Shutdown();
  static bool IsRunning() { return s_instance != nullptr; }

  // The setup of `name` (compared exactly), made on the first request; later requests return it whatever
  // their other names.
  gmDismemberSetup* GetExplosionSetup(const qorString& name, const qorString& prototypeName,
                                      const qorString& explosionEffectName, const qorString& limbEffectName);
  int GetSetupCount() const { return static_cast<int>(m_setups.size()); }

  static gmShadelingExplosionManager* s_instance;

 private:
  gmShadelingExplosionManager() = default;
  ~gmShadelingExplosionManager();

  std::vector<gmDismemberSetup*> m_setups;
};
