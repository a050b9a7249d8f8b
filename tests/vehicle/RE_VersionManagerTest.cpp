/*
 * Checks how a version number is read from a banner text, how a manager's lifetime governs the
 * registered instance, and two global settings.
 */
#include "vehicle/RE_VersionManager.h"

#include "vehicle/RE_GlobalSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(VersionManager, NumberAfterTheSecondBlank) {
  struct Case {
    const char* banner;
    int version;
  };
  // Fewer than two blanks give 0; reading stops at the first non-digit, so "7x" counts as 7.
  const Case cases[] = {
      {reVersionManager::rePhysicsVersion, 63}, {"NoBlanksAtAll", 0}, {"One blank", 0}, {"a b 12", 12}, {"a b 7x $", 7},
  };
  for (const Case& c : cases) EXPECT_EQ(reVersionManager::ParseVersionNumber(c.banner), c.version) << c.banner;
}

TEST(VersionManager, InstanceRegistersAndCachesItsNumber) {
  // Needs every earlier manager in the process to be gone already.
  EXPECT_EQ(reVersionManager::GetInstance(), nullptr);
  {
    reVersionManager manager;
    EXPECT_EQ(reVersionManager::GetInstance(), &manager);
    EXPECT_EQ(manager.GetPhysicsVersionNumber(), 63);
    EXPECT_EQ(manager.GetPhysicsVersionNumber(), 63);
    EXPECT_EQ(reVersionManager::CurrentVersionNumber(), 63);
  }
  EXPECT_EQ(reVersionManager::GetInstance(), nullptr);
  // The number stays available after the manager's destruction, although no instance is
  // registered.
  EXPECT_EQ(reVersionManager::CurrentVersionNumber(), 63);
}

TEST(GlobalSettings, PhysicsFolderAndWheelStateMode) {
  EXPECT_EQ(reGlobalSettings::GetInstance()->GetPhysicsDirectory(), "physics\\");
  EXPECT_EQ(reGlobalSettings::GetInstance()->GetWheelStateMode(), 2);
}

}  // namespace
