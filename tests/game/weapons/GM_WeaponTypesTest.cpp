// Weapon types: their names as the attribute database keys them, the companion abilities' weapons, and the
// weapon system's counts of reserved weapons.
#include "game/weapons/GM_WeaponTypes.h"

#include "game/weapons/GM_WeaponSystem2.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// The name lookup is checked by text at eight types, both ends included, so a name that is missing
// or added in the middle of the table shows up as a shift at the later types.
TEST(WeaponTypes, NamesStandAtTheirTypesAndTheSpareEntriesAreEmpty) {
  const struct {
    gmWeaponTypes::WeaponType type;
    const char* name;
  } cases[] = {
      {gmWeaponTypes::WeaponType_TestWeapon, "TestWeapon"},
      {gmWeaponTypes::WeaponType_TurretLaserBolt, "TurretLaserBolt"},
      {gmWeaponTypes::WeaponType_MachineGun1S, "MachineGun1S"},
      {gmWeaponTypes::WeaponType_LaserMG, "LaserMG"},
      {gmWeaponTypes::WeaponType_Flare, "Flare"},
      {gmWeaponTypes::WeaponType_SkyrendCannon, "SkyrendCannon"},
      {gmWeaponTypes::WeaponType_HulloxMortar, "HulloxMortar"},
      {gmWeaponTypes::WeaponType_LaserTurret1, "LaserTurret1"},
  };
  for (const auto& c : cases) EXPECT_STREQ(gmWeaponTypes::GetWeaponStringFromType(c.type), c.name);
  // Pins the number itself, because the spare entries checked next begin at 64 and group 7 is the
  // range 63 to 63.
  EXPECT_EQ(static_cast<int>(gmWeaponTypes::WeaponType_LaserTurret1), 63);
  // A spare entry must be an empty string and not null, since EXPECT_STREQ tells the two apart.
  for (int type = 64; type < gmWeaponTypes::c_weaponTypeCount; ++type) EXPECT_STREQ(g_weaponNames[type], "");
}

TEST(WeaponTypes, MeleeNamesStandAtTheirTypes) {
  const struct {
    gmWeaponTypes::MeleeType type;
    const char* name;
  } cases[] = {
      {gmWeaponTypes::MeleeType_BriskoStandardAttack, "Brisko_StandardAttack"},
      {gmWeaponTypes::MeleeType_GuerrillaStandardAttack, "Guerrilla_StandardAttack"},
      {gmWeaponTypes::MeleeType_GalethStrafingRun, "Galeth_StrafingRun"},
      {gmWeaponTypes::MeleeType_SkyrendGroundStab, "Skyrend_GroundStab"},
      {gmWeaponTypes::MeleeType_GravmaulThrottle, "Gravmaul_Throttle"},
  };
  for (const auto& c : cases) EXPECT_STREQ(gmWeaponTypes::GetMeleeStringFromType(c.type), c.name);
  // 23 is also where the last melee range, that of group 4, ends.
  EXPECT_EQ(static_cast<int>(gmWeaponTypes::MeleeType_GravmaulThrottle), 23);
}

// Both ends of a range are inclusive, so group 2 holds weapons 48, 49 and 50. A pair of -1 means
// that the group has no such range: group 5 has weapons but no melee, and group 6 has neither.
TEST(WeaponTypes, GroupsHoldTheirWeaponAndMeleeRanges) {
  const struct {
    int group;
    gmWeaponTypes::WeaponGroup record;
  } cases[] = {
      {0, {3, 27, 0, 2}},    {1, {28, 47, 3, 6}},   {2, {48, 50, 7, 13}},  {3, {51, 54, 14, 15}},
      {4, {55, 57, 16, 23}}, {5, {58, 62, -1, -1}}, {6, {-1, -1, -1, -1}}, {7, {63, 63, -1, -1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    const gmWeaponTypes::WeaponGroup* record =
        gmWeaponTypes::GetWeaponGroup(static_cast<gmWeaponTypes::WeaponGroupType>(c.group));
    // ASSERT leaves the test here on null, before the record is read.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->firstWeapon, c.record.firstWeapon);
    EXPECT_EQ(record->lastWeapon, c.record.lastWeapon);
    EXPECT_EQ(record->firstMelee, c.record.firstMelee);
    EXPECT_EQ(record->lastMelee, c.record.lastMelee);
  }
  // Every named weapon type below 63 but the always-built ones lies in exactly one of groups 0 to 5.
  for (int type = 3; type <= 62; ++type) {
    // Counts the groups whose range holds the type: 27 and 28 each give 1, from groups 0 and 1. A
    // gap between ranges would give 0 and an overlap 2.
    int groups = 0;
    for (int group = 0; group <= 5; ++group)
      groups += type >= g_weaponGroup[group].firstWeapon && type <= g_weaponGroup[group].lastWeapon;
    EXPECT_EQ(groups, 1) << type;
  }
}

TEST(WeaponTypesDeathTest, AGroupOutsideTheTableIsFatal) {
  // The values just past either end of the table, whose groups run from 0 to 7. EXPECT_EXIT runs
  // each call in a child process, so the loop outlives the first exit.
  for (int group : {8, -1}) {
    EXPECT_EXIT(gmWeaponTypes::GetWeaponGroup(static_cast<gmWeaponTypes::WeaponGroupType>(group)),
                ::testing::ExitedWithCode(1), "Generic fatal error")
        << group;
  }
}

// An ability is a single bit, and different bits may share a weapon, as 0x400 and 0x800 share 6.
// No bit, or two at once as in 0x3, gives -1 rather than the weapon of the lowest bit.
TEST(WeaponTypes, CompanionAbilitiesMapToTheirWeapons) {
  const struct {
    // Needs 64 bits, as 0x100000000 is already bit 32.
    std::uint64_t gizmite;
    int main;
    int secondary;
  } cases[] = {
      {0x1, 3, 27},
      {0x2, 4, -1},
      {0x400, 6, -1},
      {0x800, 6, -1},
      {0x4000, 16, -1},
      {0x100000000, 3, -1},
      {0x800000000000, 8, -1},
      {0x40000000000, 23, -1},
      {0x2000, -1, -1},
      {0x800000, -1, -1},
      {0, -1, -1},
      {0x3, -1, -1},
      {0x1000000000000, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gizmite);
    EXPECT_EQ(gmWeaponTypes::GizmiteWeaponToWeaponType(c.gizmite, false), c.main);
    EXPECT_EQ(gmWeaponTypes::GizmiteWeaponToWeaponType(c.gizmite, true), c.secondary);
  }
}

TEST(WeaponSystemCounts, CountsAddUpAndSetAndIgnoreTypesOutsideTheTable) {
  // Holds only if no earlier test in the process has left a weapon system alive.
  EXPECT_EQ(gmWeaponSystem2::s_instance, nullptr);
  {
    gmWeaponSystem2 weapons;
    EXPECT_EQ(gmWeaponSystem2::s_instance, &weapons);
    weapons.IncreaseWeaponCount(gmWeaponTypes::WeaponType_Flare, 2);
    weapons.IncreaseWeaponCount(gmWeaponTypes::WeaponType_Flare, 3);
    weapons.IncreaseWeaponCount(gmWeaponTypes::WeaponType_None, 5);
    weapons.IncreaseWeaponCount(static_cast<gmWeaponTypes::WeaponType>(68), 5);
    EXPECT_EQ(weapons.GetWeaponCount(gmWeaponTypes::WeaponType_Flare), 5);
    // Setting replaces the 5 that the two increases added up to, so the count is 1 and not 6.
    weapons.SetWeaponCount(gmWeaponTypes::WeaponType_Flare, 1);
    EXPECT_EQ(weapons.GetWeaponCount(gmWeaponTypes::WeaponType_Flare), 1);
    EXPECT_EQ(weapons.GetWeaponCount(gmWeaponTypes::WeaponType_None), 0);
    EXPECT_EQ(weapons.GetWeaponManager(gmWeaponTypes::WeaponType_Flare), nullptr);
    weapons.CreateWeaponGroup(1);
    weapons.CreateWeaponGroup(4);
    // The two arguments 1 and 4 combine into 5. Bits at positions 1 and 4 would give 18, and the
    // number of calls is kept apart as 2.
    EXPECT_EQ(weapons.GetCreatedGroups(), 5);
    EXPECT_EQ(weapons.GetCreateCalls(), 2);
  }
  // The end of the inner scope destroys the system, which must clear the instance pointer.
  EXPECT_EQ(gmWeaponSystem2::s_instance, nullptr);
}

}  // namespace
