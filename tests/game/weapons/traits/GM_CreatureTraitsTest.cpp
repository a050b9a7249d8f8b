// A creature's traits: which hits throw it into its ragdoll (the explosive weapons alone for hit types 0x10 and
// 0x20), which masks win, what clearing keeps, and the two weapon records.
#include "game/weapons/traits/GM_CreatureTraits.h"

#include "game/weapons/traits/GM_ShieldTraits.h"
#include "game/weapons/traits/GM_WeaponTraits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

// Which weapons throw is pinned here by hand, so a change to the rule fails the test that walks
// the weapon numbers instead of passing unseen.
constexpr std::uint32_t kExplosive[] = {2, 6, 7, 8, 13, 15, 17, 19, 20, 47, 53, 56};

// A plain linear search, so the table's order does not matter: 6 is found and gives true, while 3
// runs to the end and gives false.
bool Explosive(std::uint32_t weapon) {
  return std::find(std::begin(kExplosive), std::end(kExplosive), weapon) != std::end(kExplosive);
}

TEST(CreatureTraits, WithTheDefaultMasksOnlyTheFourHeavyHitTypesThrowIntoTheRagdoll) {
  const gmCreatureTraits traits;
  for (int bit = 0; bit < 32; ++bit) {
    const std::uint32_t hit = 1u << bit;
    // The four bits add up to 0x3C00, the default of mask 2 that the clearing test reads back.
    const bool heavy = hit == 0x400u || hit == 0x800u || hit == 0x1000u || hit == 0x2000u;
    // Weapon 6 is explosive, 0 and 3 are not: under the default masks the weapon changes nothing
    // for a single bit.
    for (std::uint32_t weapon : {0u, 3u, 6u})
      EXPECT_EQ(traits.GetAttackReaction(hit, weapon), heavy ? 2 : 3) << std::hex << hit;
  }
  EXPECT_EQ(traits.GetAttackReaction(0x400u | 0x1u, 3), 2) << "one shared bit is enough";
  // A hit without bits shares none with any mask, so it falls through to 3, the answer for no
  // match.
  EXPECT_EQ(traits.GetAttackReaction(0, 3), 3);
}

TEST(CreatureTraits, HitTypes0x10And0x20ThrowOnlyForExplosiveWeapons) {
  gmCreatureTraits traits;
  // The mask has to contain 0x10 and 0x20 here, since the weapon is asked about only once the mask
  // matches. Under the default 0x3C00 even weapon 6 gets 3 for them.
  traits.SetRagdollAttackReactionTypes(0x3C00u | 0x20u | 0x10u);
  EXPECT_EQ(traits.GetAttackReaction(0x20, 3), 3) << "the machine gun";
  EXPECT_EQ(traits.GetAttackReaction(0x20, 2), 2) << "the explosion blast";
  // The range runs past 56, the last number in the table, so weapons beyond it are checked as not
  // explosive too.
  for (std::uint32_t weapon = 0; weapon < 70; ++weapon)
    for (std::uint32_t hit : {0x10u, 0x20u})
      EXPECT_EQ(traits.GetAttackReaction(hit, weapon), Explosive(weapon) ? 2 : 3)
          << std::hex << hit << " weapon " << std::dec << weapon;
  // Only exactly 0x10 or 0x20 asks for the weapon: a hit with another bit as well is thrown by any.
  EXPECT_EQ(traits.GetAttackReaction(0x30, 3), 2);
  // 0x400 alone is not one of the two special values, so the machine gun throws with it.
  EXPECT_EQ(traits.GetAttackReaction(0x400, 3), 2);
}

TEST(CreatureTraits, AZeroRagdollMaskNeverThrowsAndEarlierMasksWin) {
  gmCreatureTraits traits;
  traits.SetRagdollAttackReactionTypes(0);
  // Weapon 2 is in the loop because even an explosive weapon must not get past an empty mask.
  for (int bit = 0; bit < 32; ++bit)
    for (std::uint32_t weapon : {2u, 3u}) EXPECT_NE(traits.GetAttackReaction(1u << bit, weapon), 2) << bit;
  traits.SetRagdollAttackReactionTypes(0x3C00u);
  traits.SetReactionMask(0, 0x400u);
  // The masks overlap on purpose. 0x400 is in masks 0, 1 and 2 and gives 0, 0x800 is in 1 and 2
  // and gives 1, and 0x1000 is in 2 alone: the lowest matching index is the answer.
  traits.SetReactionMask(1, 0x800u | 0x400u);
  EXPECT_EQ(traits.GetAttackReaction(0x400, 2), 0) << "mask 0 first";
  EXPECT_EQ(traits.GetAttackReaction(0x800, 2), 1);
  EXPECT_EQ(traits.GetAttackReaction(0x1000, 2), 2);
  // The full mask must not land in masks 0 to 2 either, or the hit 0x1 would match there and give
  // a smaller answer.
  traits.SetReactionMask(3, 0xFFFFFFFFu);
  EXPECT_EQ(traits.GetAttackReaction(0x1, 2), 3) << "no fourth mask";
}

TEST(CreatureTraits, ClearingDropsTheWeaponsAndShieldButKeepsTuningAndMasks) {
  gmCreatureTraits traits;
  EXPECT_EQ(traits.GetWeapon(0), nullptr) << "no weapons yet";
  EXPECT_EQ(traits.GetWeapon(-1), nullptr);
  EXPECT_EQ(traits.GetShield(), nullptr);
  EXPECT_FLOAT_EQ(traits.GetValue0(), 0.9f);
  EXPECT_FLOAT_EQ(traits.GetValue1(), 4.0f);
  EXPECT_FLOAT_EQ(traits.GetBigHitFraction(), 0.095f);
  EXPECT_EQ(traits.GetReactionMask(2), 0x3C00u);
  traits.AddWeapon(&c_weaponTraitsLaserBolt);
  traits.AddWeapon(&c_weaponTraitsMelee);
  traits.SetShield(&c_shieldTraitsMediumGrunt);
  // This value and the ragdoll mask below move off their defaults (0.9 to 1.0, 0x3C00 to 0x20), so
  // the checks after Clear can tell kept values from restored ones.
  traits.SetValue0(1.0f);
  traits.SetRagdollAttackReactionTypes(0x20u);
  ASSERT_EQ(traits.GetWeaponCount(), 2);
  EXPECT_EQ(traits.GetWeapon(1), &c_weaponTraitsMelee);
  // With two weapons the last valid index is 1. The count itself is already out of range and gives
  // null.
  EXPECT_EQ(traits.GetWeapon(2), nullptr);
  traits.Clear();
  EXPECT_EQ(traits.GetWeaponCount(), 0);
  EXPECT_EQ(traits.GetWeapon(0), nullptr);
  EXPECT_EQ(traits.GetShield(), nullptr);
  EXPECT_FLOAT_EQ(traits.GetValue0(), 1.0f);
  EXPECT_EQ(traits.GetReactionMask(2), 0x20u);
}

TEST(WeaponTraits, TheMeleeAndLaserBoltRecords) {
  EXPECT_EQ(c_weaponTraitsMelee.kindBits, 0x44u);
  EXPECT_TRUE(c_weaponTraitsMelee.melee);
  EXPECT_FLOAT_EQ(c_weaponTraitsMelee.range0Max, 0.5f);
  EXPECT_FLOAT_EQ(c_weaponTraitsMelee.range1Max, 0.5f);
  EXPECT_EQ(c_weaponTraitsLaserBolt.kindBits, 3u);
  EXPECT_FALSE(c_weaponTraitsLaserBolt.melee);
  EXPECT_FLOAT_EQ(c_weaponTraitsLaserBolt.range0Min, 1.0f);
  EXPECT_FLOAT_EQ(c_weaponTraitsLaserBolt.range0Max, 70.0f);
  EXPECT_FLOAT_EQ(c_weaponTraitsLaserBolt.range1Min, 1.0f);
  EXPECT_FLOAT_EQ(c_weaponTraitsLaserBolt.range1Max, 160.0f);
}

}  // namespace
