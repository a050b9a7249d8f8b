// The hit-location manager's stand-in runs between its start-up and shut-down.
#include "game/weapons/GM_HitLocationManager.h"

#include <gtest/gtest.h>

namespace {

TEST(HitLocationManager, RunsBetweenStartupAndShutdown) {
  EXPECT_FALSE(gmHitLocationManager::IsRunning());
  gmHitLocationManager::Startup();
  EXPECT_TRUE(gmHitLocationManager::IsRunning());
  gmHitLocationManager::Shutdown();
  EXPECT_FALSE(gmHitLocationManager::IsRunning());
}

}  // namespace
