/*
 * Binds a tower and its model to the manager function that culls it while it is destroyed, and
 * restarts the clock.
 */
#include "game/world/GM_FerronisTowerDestruction.h"

#include "game/world/GM_FerronisTowerManager.h"

void gmFerronisTowerDestruction::Set(gmFerronisTower* t, const gmFerronisTowerModel* m, gmTowerDestructionType type) {
  tower = t;
  model = m;
  time = 0.0f;
  switch (type) {
    case gmTowerDestructionType_SuckUp:
      cullOperation = &gmFerronisTowerManager::Cull_SuckUp;
      break;
    case gmTowerDestructionType_Topple:
      cullOperation = &gmFerronisTowerManager::Cull_Topple;
      break;
    default:
      // Other types have no cull function, so the pointer must be tested before a call.
      cullOperation = nullptr;
      break;
  }
}

void gmFerronisTowerDestruction::Clear() {
  tower = nullptr;
  model = nullptr;
  time = 0.0f;
  cullOperation = nullptr;
}
