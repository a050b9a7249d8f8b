// The world objects' stand-ins: the pickup manager is the one instance while it lives, and the incidental
// scene and tower manager keep how far they were taken.
#include "game/world/GM_FerronisTowerManager.h"
#include "game/world/GM_IncidentalScene.h"
#include "game/world/GM_PickupManager.h"

#include <gtest/gtest.h>

namespace {

TEST(WorldStandIns, ThePickupManagerIsTheInstanceWhileItLives) {
  EXPECT_EQ(gmPickupManager::GetInstance(), nullptr);
  {
    gmPickupManager pickups;
    EXPECT_EQ(gmPickupManager::GetInstance(), &pickups);
    pickups.UpdatePickups(0.1f);
    pickups.UpdatePickups(0.1f);
    EXPECT_EQ(pickups.GetUpdateCount(), 2);
  }
  EXPECT_EQ(gmPickupManager::GetInstance(), nullptr);
}

TEST(WorldStandIns, IncidentalsAndTowersKeepTheirSteps) {
  gmIncidentalScene incidentals;
  EXPECT_FALSE(incidentals.IsStarted());
  incidentals.Startup();
  incidentals.Startup3();
  EXPECT_TRUE(incidentals.IsStarted());
  EXPECT_TRUE(incidentals.HasRunStartup3());
  incidentals.Shutdown();
  EXPECT_FALSE(incidentals.IsStarted());
  gmFerronisTowerManager towers;
  towers.Initialise();
  towers.Update();
  EXPECT_TRUE(towers.IsInitialised());
  EXPECT_EQ(towers.GetUpdateCount(), 1);
}

}  // namespace
