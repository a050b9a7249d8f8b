// The weapon system's stand-in keeps the groups asked for and the weapon counts by type.
#include "game/weapons/GM_WeaponSystem2.h"

#include "game/weapons/GM_HitLocationManager.h"

#include <gtest/gtest.h>

namespace {

TEST(WeaponSystem2, WeaponGroupsAndCountsAreKept) {
  gmWeaponSystem2::Startup();
  gmWeaponSystem2* weapons = gmWeaponSystem2::GetInstance();
  ASSERT_NE(weapons, nullptr);
  weapons->CreateWeaponGroup(0x47);
  EXPECT_EQ(weapons->GetLastGroupMask(), 0x47);
  weapons->CreateWeaponGroup(0x80000000);
  EXPECT_EQ(weapons->GetLastGroupMask(), static_cast<int>(0x80000000));
  EXPECT_EQ(weapons->GetCreatedGroupMask(), static_cast<int>(0x80000047));
  weapons->SetWeaponCount(3, 4);
  weapons->IncreaseWeaponCount(3, 2);
  weapons->IncreaseWeaponCount(-1, 2);
  weapons->IncreaseWeaponCount(gmWeaponSystem2::c_weaponTypeCount, 2);
  EXPECT_EQ(weapons->GetWeaponCount(3), 6);
  EXPECT_EQ(weapons->GetWeaponCount(-1), 0);
  gmWeaponSystem2::Shutdown();
  EXPECT_EQ(gmWeaponSystem2::GetInstance(), nullptr);
  gmHitLocationManager::Startup();
  EXPECT_TRUE(gmHitLocationManager::IsRunning());
  gmHitLocationManager::Shutdown();
  EXPECT_FALSE(gmHitLocationManager::IsRunning());
}

}  // namespace
