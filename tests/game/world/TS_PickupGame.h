// The pickup tests' shared fixture pieces: the meta game's progress and character kept and put back around a
// case, and a manager started with the pickups a level would register.
#pragma once
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/flow/metagame/GM_MetaGameProgressData.h"
#include "game/world/GM_PickupManager.h"
#include "game/world/GM_PickupManagerConfigData.h"
#include "tests/support/TS_DataObjects.h"

#include <initializer_list>

namespace tsPickups {

class SavedGame {
 public:
  SavedGame() : m_episode(*gmMetaGame::GetEpisodeData()) { m_progress = *gmMetaGame::GetProgressData(); }
  ~SavedGame() {
    *gmMetaGame::GetProgressData() = m_progress;
    *gmMetaGame::GetEpisodeData() = m_episode;
  }
  SavedGame(const SavedGame&) = delete;
  SavedGame& operator=(const SavedGame&) = delete;

 private:
  gmMetaGameProgressData m_progress;
  gmMetaGameEpisodeData m_episode;
};

// The tuning the disc's configuration gives: 20 and 50 energy, 15 seconds, radius 1.5.
inline gmPickupManagerConfigData Config(int small = 20, int large = 50, float timeout = 15.0f, float radius = 1.5f) {
  auto object = ts::DataObject("PickupManagerConfig");
  ts::AddLong(*object, "HealthPoints_Small", small);
  ts::AddLong(*object, "HealthPoints_Large", large);
  ts::AddFloat(*object, "HealthTimeout", timeout);
  ts::AddFloat(*object, "HealthCollectionRadius", radius);
  return gmPickupManagerConfigData(object.get());
}

// The manager given the configuration, the types registered as placed pickups would, started and resumed.
inline void Start(gmPickupManager& manager, std::initializer_list<gmPickupType> registered,
                  const gmPickupManagerConfigData& config = Config()) {
  manager.SetConfigData(config);
  for (gmPickupType type : registered) manager.RegisterPickupType(type);
  manager.Startup();
  manager.Resume();
}

}  // namespace tsPickups
