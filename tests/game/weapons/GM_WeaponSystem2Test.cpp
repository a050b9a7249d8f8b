// The weapon system's group 0: a manager for each companion weapon type the level counted, holding that many
// weapons that report their shots; asking again builds only what is missing; managers lent by others stay.
#include "game/weapons/GM_WeaponSystem2.h"

#include "game/flow/GM_CallRecord.h"
#include "game/weapons/GM_WeaponBase2.h"
#include "game/weapons/GM_WeaponLogicAttribute.h"
#include "game/weapons/GM_WeaponManagerBase2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace weaponSystemGroupTest {

using WT = gmWeaponTypes;

// Every weapon a manager lends, taken out and given back.
std::vector<gmWeaponBase2*> LendAll(gmWeaponManagerBase2& manager) {
  std::vector<gmWeaponBase2*> weapons;
  while (gmWeaponBase2* weapon = manager.ReserveWeapon()) weapons.push_back(weapon);
  for (gmWeaponBase2* weapon : weapons) manager.ReclaimWeapon(weapon);
  return weapons;
}

TEST(WeaponSystemGroups, GroupZeroBuildsAManagerForEachCountedCompanionTypeWithThatManyWeapons) {
  gmWeaponSystem2 system;
  system.IncreaseWeaponCount(WT::WeaponType_MachineGun1, 2);
  system.IncreaseWeaponCount(WT::WeaponType_RibbonBeam2, 1);
  system.IncreaseWeaponCount(WT::WeaponType_MachineGun1S, 1);
  // Counted, but outside group 0 (an enemy's laser), and a group-0 type counted to nothing.
  system.IncreaseWeaponCount(WT::WeaponType_LaserLG, 3);
  system.SetWeaponCount(WT::WeaponType_Cannon, 0);

  system.CreateWeaponGroup(0x4);
  EXPECT_EQ(system.GetWeaponManager(WT::WeaponType_MachineGun1), nullptr) << "another group builds none of them";

  system.CreateWeaponGroup(0x1);
  struct Case {
    WT::WeaponType type;
    int weapons;  // 0: no manager
    float range;
  };
  const Case cases[] = {
      {WT::WeaponType_MachineGun1, 2, 200.0f},  {WT::WeaponType_RibbonBeam2, 1, 400.0f},
      {WT::WeaponType_MachineGun1S, 1, 200.0f}, {WT::WeaponType_LaserLG, 0, 0.0f},
      {WT::WeaponType_Cannon, 0, 0.0f},         {WT::WeaponType_MachineGun2, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(WT::GetWeaponStringFromType(c.type));
    gmWeaponManagerBase2* manager = system.GetWeaponManager(c.type);
    if (c.weapons == 0) {
      EXPECT_EQ(manager, nullptr);
      continue;
    }
    ASSERT_NE(manager, nullptr);
    const std::vector<gmWeaponBase2*> weapons = LendAll(*manager);
    ASSERT_EQ(static_cast<int>(weapons.size()), c.weapons);
    for (gmWeaponBase2* weapon : weapons) {
      EXPECT_EQ(weapon->GetReportName(), WT::GetWeaponStringFromType(c.type));
      ASSERT_NE(weapon->GetLogicAttribute(), nullptr);
      EXPECT_FLOAT_EQ(weapon->GetLogicAttribute()->GetRange(), c.range);
    }
    EXPECT_EQ(manager->GetFreeCount(), c.weapons) << "all given back";
  }
}

TEST(WeaponSystemGroups, AskingAgainBuildsOnlyTheTypesStillMissingAndLeavesLentManagersAlone) {
  gmWeaponSystem2 system;
  gmWeaponManagerBase2 lent;
  lent.AddWeapon(new gmWeaponBase2);
  system.SetWeaponManager(WT::WeaponType_SniperRifle, &lent);
  system.IncreaseWeaponCount(WT::WeaponType_SniperRifle, 4);
  system.IncreaseWeaponCount(WT::WeaponType_MachineGun1, 1);
  system.CreateWeaponGroup(0x1);
  gmWeaponManagerBase2* first = system.GetWeaponManager(WT::WeaponType_MachineGun1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(system.GetWeaponManager(WT::WeaponType_SniperRifle), &lent);
  // A companion picked up later: its count rises and the group is asked for again.
  gmWeaponBase2* held = first->ReserveWeapon();
  system.SetWeaponCount(WT::WeaponType_MachineGun1, 3);
  system.SetWeaponCount(WT::WeaponType_MachineGun2, 1);
  system.CreateWeaponGroup(0x1);
  EXPECT_EQ(system.GetWeaponManager(WT::WeaponType_MachineGun1), first) << "a built manager is kept";
  EXPECT_EQ(first->GetFreeCount(), 0) << "with its one weapon still lent";
  first->ReclaimWeapon(held);
  ASSERT_NE(system.GetWeaponManager(WT::WeaponType_MachineGun2), nullptr);
  EXPECT_EQ(LendAll(*system.GetWeaponManager(WT::WeaponType_MachineGun2)).size(), 1u);
  EXPECT_EQ(system.GetWeaponManager(WT::WeaponType_SniperRifle), &lent);
  EXPECT_EQ(lent.GetFreeCount(), 1);
  // A lent manager put over a built one replaces it.
  gmWeaponManagerBase2 other;
  system.SetWeaponManager(WT::WeaponType_MachineGun1, &other);
  EXPECT_EQ(system.GetWeaponManager(WT::WeaponType_MachineGun1), &other);
  system.SetWeaponManager(WT::WeaponType_MachineGun1, nullptr);
  system.SetWeaponManager(WT::WeaponType_SniperRifle, nullptr);
}

TEST(WeaponSystemGroups, ABuiltWeaponRecordsItsShotsAndReportsThemByItsTypesName) {
  gmWeaponSystem2 system;
  system.IncreaseWeaponCount(WT::WeaponType_MachineGun2, 1);
  system.CreateWeaponGroup(0x1);
  gmWeaponBase2* weapon = system.GetWeaponManager(WT::WeaponType_MachineGun2)->ReserveWeapon();
  ASSERT_NE(weapon, nullptr);
  std::vector<std::string> record;
  gmCallRecord::SetRecord(&record);
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  EXPECT_TRUE(weapon->Fire());
  EXPECT_TRUE(weapon->Fire());
  const std::string output = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  gmCallRecord::SetRecord(nullptr);
  EXPECT_EQ(weapon->calls, (std::vector<std::string>{"Fire", "Fire"}));
  EXPECT_EQ(record, (std::vector<std::string>{"gmWeaponBase2::Fire", "gmWeaponBase2::Fire"}));
  EXPECT_EQ(output, "gmWeaponBase2: MachineGun2 Fire\ngmWeaponBase2: MachineGun2 Fire\n");
  // A weapon without a report name (one a caller made) stays quiet.
  gmWeaponBase2 plain;
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  plain.Fire();
  EXPECT_EQ(testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr(), "");
}

TEST(WeaponSystemGroups, DefaultRangesFollowEachTypesLogicKind) {
  const struct {
    WT::WeaponType type;
    float range;
  } cases[] = {
      {WT::WeaponType_MachineGun3, 200.0f},   {WT::WeaponType_RocketLauncher1, 200.0f},
      {WT::WeaponType_HomingMissile2, 600.0f}, {WT::WeaponType_RibbonBeam3, 400.0f},
      {WT::WeaponType_ElectricArc1, 100.0f},  {WT::WeaponType_TractorBeam, 100.0f},
      {WT::WeaponType_FlakBurst, 0.0f},       {WT::WeaponType_EMPBlast, 0.0f},
      {WT::WeaponType_GrenadeLauncher, 0.0f}, {WT::WeaponType_Cannon, 1.0f},
      {WT::WeaponType_VortexCannon, 1.0f},    {WT::WeaponType_UltimateSecondary, 200.0f},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(gmWeaponSystem2::DefaultRange(c.type), c.range) << WT::GetWeaponStringFromType(c.type);
}

}  // namespace weaponSystemGroupTest
